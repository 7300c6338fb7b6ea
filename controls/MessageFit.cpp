#include "MessageFit.h"

#include <algorithm>

namespace {

RECT Shifted(RECT r, int dx)
{
    r.left += dx;
    r.right += dx;
    return r;
}

} // namespace

MessageFitResult FitMessageText(const RECT& text_area, int client_width, int work_width,
                                const std::function<SIZE(int width)>& measure)
{
    const int area_w = text_area.right - text_area.left;
    const int area_h = text_area.bottom - text_area.top;
    const int frame_w = client_width - area_w;  // client width outside the text area
    int tried = area_w;
    SIZE measured{0, 0};
    for (double f = 1.0;; f += 0.5) {
        tried = static_cast<int>(area_w * f);
        measured = measure(tried);
        if (measured.cy <= area_h || frame_w + measured.cx >= work_width)
            break;
        // A text of many short lines never gets lower by widening: stop once the width tried
        // would fill the work area, as the measured width may stay small for ever.
        if (frame_w + tried >= work_width || area_w <= 0)
            break;
    }
    // Narrowed to its widest line where it is laid out again just as it was: a layout with
    // fractional advances may find that line a little too wide there and break it anew.
    int new_w = std::min<int>(tried, measured.cx);
    if (new_w < tried && measure(new_w).cy > measured.cy)
        new_w = tried;
    if (frame_w + new_w > work_width)
        new_w = work_width - frame_w;
    MessageFitResult result{text_area, 0};
    result.text.right = text_area.left + new_w;
    if (measured.cy <= area_h) {
        const int spare = (area_h - measured.cy) / 2;
        result.text.top += spare;
        result.text.bottom -= spare;
    }
    result.growth = std::max(0, new_w - area_w);
    return result;
}

MessageLayout RelayoutAfterWiden(const MessageLayout& initial, int initial_width, int new_width)
{
    MessageLayout moved = initial;
    moved.close = Shifted(initial.close, new_width - initial_width);
    if (initial_width > 0)
        moved.title.right = static_cast<LONG>(static_cast<long long>(initial.title.right) * new_width / initial_width);
    const int centre_shift = new_width / 2 - initial_width / 2;
    moved.ok = Shifted(initial.ok, centre_shift);
    moved.cancel = Shifted(initial.cancel, centre_shift);
    return moved;
}

RECT SingleButtonRect(const RECT& ok, const RECT& cancel)
{
    return RECT{(ok.left + cancel.left) / 2, (ok.top + cancel.top) / 2, (ok.right + cancel.right) / 2,
                (ok.bottom + cancel.bottom) / 2};
}

std::array<SlicePart, 9> NineSlice(SIZE client, SIZE bitmap, const SliceMargins& m)
{
    const LONG cx[4] = {0, m.left, client.cx - m.right, client.cx};
    const LONG cy[4] = {0, m.top, client.cy - m.bottom, client.cy};
    const LONG bx[4] = {0, m.left, bitmap.cx - m.right, bitmap.cx};
    const LONG by[4] = {0, m.top, bitmap.cy - m.bottom, bitmap.cy};
    std::array<SlicePart, 9> parts{};
    int n = 0;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            parts[n++] = SlicePart{RECT{cx[col], cy[row], cx[col + 1], cy[row + 1]},
                                   RECT{bx[col], by[row], bx[col + 1], by[row + 1]}, col != 1 && row != 1};
    return parts;
}
