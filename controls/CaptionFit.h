#pragma once

#include "platform/core/win32_types.h"

#include <functional>

// Where a button caption goes. A caption that fits on one line, or that is wider than the
// room but has no room for two lines, is drawn on one vertically centred line (clipped);
// otherwise it is word-wrapped and the block centred vertically when it is lower than the room.
struct CaptionFit {
    RECT rect;
    bool wrap;
};

// line: the caption's one-line size; wrapped_height(width): the height of the caption
// word-wrapped within that width. shrink_to_line narrows a fitting caption to its measured
// width (the check-box and radio captions, which keep their alignment side).
CaptionFit FitCaption(const RECT& room, SIZE line, const std::function<int(int width)>& wrapped_height,
                      bool shrink_to_line);
