#pragma once
// Where a control's text stands, as the user sees it on the screen.

#include "platform/core/win32_types.h"

#include <utility>

namespace uidrive {

// The baseline of the first word the control shows (its letters up to a gap of three columns):
// the row below the lowest dark pixel that a third of its columns reach, so that descenders
// and the bars of letters do not count. The rows and columns of the control's frame (dark across
// most of the control) are left out. In screen coordinates; -1 where it shows no text.
int FirstWordBaseline(HWND control);

// The first and last rows of a part of the window's client area (client coordinates) that hold
// a dark pixel, the rows dark across most of the part (a frame, a grid line) left out; {-1, -1}
// where none does. In client coordinates.
std::pair<int, int> InkRows(HWND window, RECT part);

}  // namespace uidrive
