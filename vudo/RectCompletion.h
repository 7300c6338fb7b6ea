#pragma once

#include "platform/core/win32_types.h"

namespace vudo {

// A skin rectangle may leave an axis open: an axis whose far edge lies before its near edge
// keeps the control's current placement on that axis, and one whose far edge equals its near
// edge keeps the control's current extent from the new near edge. So (0, 0, -1, -1) leaves a
// control where it is, (x, y, x, y) moves it and keeps its size, (x, y, x + w, y) sets only
// its width. `current` is the control's rectangle in its parent's client coordinates.
RECT CompleteRect(const RECT& wanted, const RECT& current);

} // namespace vudo
