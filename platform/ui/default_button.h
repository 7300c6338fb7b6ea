#pragma once
// The default push button of a dialog, the one Enter presses: the push button with the focus,
// else the dialog's own default (IDOK). It shows itself with a frame of its own, as on Windows.

#include "platform/core/win32_types.h"

namespace platform::ui {

// A dialog window's answer to DM_GETDEFID.
LRESULT DefaultIdOf(HWND dialog);

// Whether the button shows itself as its dialog's default push button now.
bool ShowsAsDefault(HWND button);

// A push button took or lost the focus: the default mark moves between it and its dialog's
// default button, which therefore draws itself again.
void NoteButtonFocus(HWND button);

}  // namespace platform::ui
