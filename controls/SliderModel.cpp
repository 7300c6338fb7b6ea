/*
 * Holds a slider's range and position and converts between position and thumb place. ThumbRect and
 * PositionAt share the same travel, the client width less the thumb's, so they must be given the
 * same width.
 */
#include "SliderModel.h"

#include <algorithm>

bool SliderModel::SetPos(int pos)
{
    const int clamped = std::clamp(pos, min_, max_);
    if (clamped == pos_)
        return false;
    pos_ = clamped;
    return true;
}

bool SliderModel::SetRange(int min, int max)
{
    if (max < min || (min == min_ && max == max_))
        return false;
    min_ = min;
    max_ = max;
    // Clamps against the limits just stored, so it has to follow them.
    SetPos(pos_);
    page_ = std::min(page_, max_ - min_);
    return true;
}

void SliderModel::SetThumbSize(int width, int height)
{
    thumb_w_ = width;
    thumb_h_ = height;
}

RECT SliderModel::ThumbRect(int client_width, int client_height) const
{
    RECT thumb{0, 0, thumb_w_, client_height};
    if (client_height >= thumb_h_) {
        thumb.top = (client_height - thumb_h_) / 2;
        thumb.bottom = thumb.top + thumb_h_;
    }
    const int range = max_ - min_;
    if (range == 0)
        return thumb;
    const int offset = pos_ - min_;
    const int v = reversed_ ? range - offset : offset;
    // A client 210 wide, a thumb of 10 and range 100 put offset 25 at left 50, or 150 when
    // reversed.
    thumb.left = static_cast<LONG>(static_cast<double>(client_width - thumb_w_) / range * v);
    thumb.right = thumb.left + thumb_w_;
    return thumb;
}

int SliderModel::PositionAt(int x, int client_width) const
{
    const int range = max_ - min_;
    if (range == 0)
        return min_;
    const double travel = client_width - thumb_w_;
    const double half = thumb_w_ / 2.0;
    // With no travel, these two tests catch every x before the division below.
    if (x >= half + travel)
        return reversed_ ? min_ : max_;
    if (x <= half)
        return reversed_ ? max_ : min_;
    const int step = static_cast<int>((x - half) / (travel / range) + 0.5);
    return reversed_ ? min_ + range - step : min_ + step;
}
