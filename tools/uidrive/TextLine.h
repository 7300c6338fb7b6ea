#pragma once
// Where a control's text stands, as the user sees it on the screen.

#include "platform/core/win32_types.h"

namespace uidrive {

// The baseline of the first word the control shows (its letters up to a gap of three columns):
// the row below the lowest dark pixel that a third of its columns reach, so that descenders
// and the bars of letters do not count. The rows and columns of the control's frame (dark across
// most of the control) are left out. In screen coordinates; -1 where it shows no text.
int FirstWordBaseline(HWND control);

}  // namespace uidrive
