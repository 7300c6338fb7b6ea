/*
 * Passes changes of the focus cue through a tree of windows by messages. A change climbs from
 * child to parent; the window at the top compares it with its own state and, if it would alter
 * anything, sends an update that each window applies and hands to its children. A key in a dialog
 * starts the climb, and the question whether to show the focus is a message as well.
 */
#include "ui/keyboard_cues.h"

#include "ui/window_ops.h"
#include "platform/windows/window_registry.h"

#include <vector>

namespace platform::ui {

namespace {

UINT Applied(UINT state, WPARAM wparam)
{
    // Other cue bits are dropped here, so a change asked for them alone alters nothing.
    const WORD flags = HIWORD(wparam) & UISF_HIDEFOCUS;
    switch (LOWORD(wparam)) {
    case UIS_SET: return state | flags;
    case UIS_CLEAR: return state & ~static_cast<UINT>(flags);
    default: return state;
    }
}

bool IsChildWindow(HWND window)
{
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & WS_CHILD) != 0;
}

std::vector<HWND> ChildControls(HWND window)
{
    std::vector<HWND> children;
    {
        // The lock covers the copying alone: the messages sent to the children later run window
        // code, which must not find it held.
        auto& registry = detail::WindowRegistry::Instance();
        auto lock = registry.Lock();
        children = registry.ChildrenOf(window);
    }
    std::erase_if(children, [](HWND child) { return !IsChildWindow(child); });
    return children;
}

}  // namespace

bool KeyboardCueDefault(UiWindow& state, UINT message, WPARAM wparam, LRESULT& result)
{
    const HWND window = state.handle;
    switch (message) {
    case WM_QUERYUISTATE: result = state.ui_state; return true;
    case WM_CHANGEUISTATE:
        if (IsChildWindow(window) && GetParent(window) != nullptr)
            SendMessageW(GetParent(window), WM_CHANGEUISTATE, wparam, 0);
        else if (Applied(state.ui_state, wparam) != state.ui_state)
            SendMessageW(window, WM_UPDATEUISTATE, wparam, 0);
        return true;
    case WM_UPDATEUISTATE: {
        const UINT before = state.ui_state;
        state.ui_state = Applied(before, wparam);
        // Only the window with the focus draws a cue that the change shows or hides.
        if (state.ui_state != before && GetFocus() == window)
            InvalidateRect(window, nullptr, TRUE);
        // Children are updated even if this window's state was already right, since theirs may
        // differ.
        for (HWND child : ChildControls(window))
            SendMessageW(child, WM_UPDATEUISTATE, wparam, 0);
        return true;
    }
    default: return false;
    }
}

UINT InitialUiState(HWND parent, bool child)
{
    const UiWindow* above = child ? FindUiWindow(parent) : nullptr;
    return above != nullptr ? above->ui_state : UISF_HIDEFOCUS;
}

void NoteDialogKey(HWND dialog, UINT key)
{
    switch (key) {
    case VK_TAB:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_MENU: SendMessageW(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0); return;
    default: return;
    }
}

bool ShowsFocusCues(HWND window)
{
    return (SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
}

}  // namespace platform::ui
