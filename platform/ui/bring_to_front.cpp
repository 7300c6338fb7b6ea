/*
 * Raises the windows one at a time in the order StackingOrder returns, so each lands above the one
 * before and the last takes the foreground.
 */
#include "ui/bring_to_front.h"

#include "ui/stacking.h"
#include "ui/top_level.h"
#include "ui/window_ops.h"

namespace platform::ui {

void BringToFront()
{
    const std::vector<HWND> order = StackingOrder();
    for (HWND window : order) {
        if (::IsIconic(window))
            ::ShowWindow(window, SW_RESTORE);
        if (window == order.back())
            ::SetForegroundWindow(window);
        else
            ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

}  // namespace platform::ui
