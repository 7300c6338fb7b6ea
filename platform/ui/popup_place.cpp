#include "ui/popup_place.h"

#include "ui/top_level.h"
#include "ui/window_ops.h"
#include "platform/windows/screens.h"

#include <algorithm>

namespace platform::ui {

namespace {

HWND ShownTopLevel(HWND window)
{
    while (window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window != nullptr && IsWindowVisible(window) && !IsIconic(window) ? window : nullptr;
}

// The work area of the screen that holds most of `window`, or of the primary screen; false
// without screens.
bool WorkArea(const RECT* window, RECT& work)
{
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    if (window != nullptr) {
        if (!GetMonitorInfoA(MonitorFromRect(window, MONITOR_DEFAULTTONEAREST), &screen))
            return false;
        work = screen.rcWork;
        return true;
    }
    for (const ScreenDescription& description : Screens())
        if (description.primary && description.attached) {
            work = description.work_area;
            return true;
        }
    return false;
}

// Centred in `around`, then moved into `work` as far as it fits (its top-left edge first).
LONG Centred(LONG around_low, LONG around_high, LONG size, LONG work_low, LONG work_high)
{
    const LONG place = around_low + (around_high - around_low - size) / 2;
    return std::max(work_low, std::min(place, work_high - size));
}

}  // namespace

void CentrePopupOverOwner(HWND popup, HWND owner)
{
    RECT own{};
    if (!GetWindowRect(popup, &own))
        return;
    owner = ShownTopLevel(owner);
    RECT around{};
    const bool owned = owner != nullptr && owner != popup && GetWindowRect(owner, &around);
    RECT work{};
    if (!WorkArea(owned ? &around : nullptr, work))
        return;
    if (!owned)
        around = work;
    const LONG x = Centred(around.left, around.right, own.right - own.left, work.left, work.right);
    const LONG y = Centred(around.top, around.bottom, own.bottom - own.top, work.top, work.bottom);
    SetWindowPos(popup, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace platform::ui
