/*
 * Checks that the window is a layered top-level one, then keeps the colour key in its state and
 * repaints its widget.
 */
#include "ui/layered.h"

#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE, DWORD flags)
{
    platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    if (state == nullptr || (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0 ||
        (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0)
        return FALSE;
    // Without LWA_COLORKEY the call turns an earlier key off.
    state->has_colour_key = (flags & LWA_COLORKEY) != 0;
    state->colour_key = key;
    if (state->widget != nullptr) {
        state->widget->setAttribute(Qt::WA_TranslucentBackground, state->has_colour_key);
        state->widget->update();
    }
    return TRUE;
}
