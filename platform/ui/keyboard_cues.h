#pragma once
// Keyboard cues: a window hides where the focus is until the keyboard is used in its top-level
// window, as Windows does by default, so that pointer users see no focus frames. Each window
// keeps its own state: a change asked of any window goes up to its top-level window, which
// hands the update down to every window under it.

#include "ui/ui_window.h"

namespace platform::ui {

// The default handling of WM_CHANGEUISTATE, WM_UPDATEUISTATE and WM_QUERYUISTATE; false for
// any other message.
bool KeyboardCueDefault(UiWindow& state, UINT message, WPARAM wparam, LRESULT& result);

// What a new window starts with: a child shows what its parent shows, a top-level window
// hides the focus.
UINT InitialUiState(HWND parent, bool child);

// A key came down in a dialog: one that moves through it (Tab, an arrow, Alt) shows the focus
// in its whole top-level window from then on.
void NoteDialogKey(HWND dialog, UINT key);

// Whether the window shows which of its parts has the focus.
bool ShowsFocusCues(HWND window);

}  // namespace platform::ui
