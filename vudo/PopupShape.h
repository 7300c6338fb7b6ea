#pragma once

#include "platform/core/win32_types.h"

namespace vudo {

// The drag band of a popup: the full client width down to the title's bottom edge; empty
// (all zero) when the popup has no title rectangle, so it cannot be dragged.
RECT CaptionBand(const RECT& title, const RECT& client);

// A popup window region: a rounded rectangle over the whole window (0, 0, W + 1, H + 1) with
// corners of corner_w x corner_h, joined with an optional plain rectangle that squares off
// two of the corners again.
struct RegionShape {
    RECT rounded;
    int corner_w;
    int corner_h;
    bool has_square;
    RECT square;
};

// Which corners stay rounded.
enum class RoundCorners { All = 0, Top = 1, Bottom = 2 };

RegionShape RoundShape(int window_w, int window_h, int corner_w, int corner_h, RoundCorners corners);
// The message box's outline: the top corners rounded by 5 x 5, the bottom ones square.
RegionShape CaptionShape(int window_w, int window_h);

} // namespace vudo
