/*
 * Works out popup geometry as plain rectangles and sizes, without creating a window region itself.
 */
#include "PopupShape.h"

namespace vudo {

RECT CaptionBand(const RECT& title, const RECT& client)
{
    const bool no_title = title.right <= title.left || title.bottom <= title.top;
    if (no_title)
        return RECT{0, 0, 0, 0};
    // Starts at 0 rather than title.top, so the strip above the title belongs to the band too.
    return RECT{client.left, 0, client.right, title.bottom};
}

RegionShape RoundShape(int window_w, int window_h, int corner_w, int corner_h, RoundCorners corners)
{
    RegionShape shape{{0, 0, window_w + 1, window_h + 1}, corner_w, corner_h, false, {0, 0, 0, 0}};
    const int half = window_h / 2;
    if (corners == RoundCorners::Top) {
        shape.has_square = true;
        // With a height of 101, half is 50: the plain rectangle spans 50 to 101 and covers the
        // lower rounded corners.
        shape.square = RECT{0, half, window_w, window_h};
    } else if (corners == RoundCorners::Bottom) {
        shape.has_square = true;
        shape.square = RECT{0, 0, window_w, half};
    }
    return shape;
}

RegionShape CaptionShape(int window_w, int window_h)
{
    return RoundShape(window_w, window_h, 5, 5, RoundCorners::Top);
}

} // namespace vudo
