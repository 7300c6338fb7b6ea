#pragma once

#include "platform/core/win32_types.h"

// Range, position and thumb geometry of the picture slider, apart from its window.
class SliderModel {
public:
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Pos() const { return pos_; }
    int PageSize() const { return page_; }
    bool Reversed() const { return reversed_; }

    // Stores the position clamped to the range; true when it changed.
    bool SetPos(int pos);
    // Ignored (false) when max < min or when the range is unchanged; otherwise the position is
    // pulled into the range and the page size shrunk to it.
    bool SetRange(int min, int max);
    void SetThumbSize(int width, int height);
    void SetReversed(bool reversed) { reversed_ = reversed; }

    // The thumb of a horizontal slider: centred vertically unless the client is lower than
    // the thumb, then spanning the full height.
    RECT ThumbRect(int client_width, int client_height) const;
    // The position under client x: the ends are caught within half a thumb of the edges, the
    // rest rounds to the nearest step.
    int PositionAt(int x, int client_width) const;

private:
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int page_ = 10;
    int thumb_w_ = 10;
    int thumb_h_ = 20;
    bool reversed_ = false;
};
