/*
 * Works out one link's rectangle from the rectangle before it, so links have to be placed in index
 * order, each result passed on as the next previous.
 */
#include "LinkPlacement.h"

namespace {

constexpr LONG kWidth = 120;
constexpr LONG kHeight = 21;
constexpr LONG kFirstLeft = 80;
constexpr LONG kFirstTop = 60;
constexpr LONG kColumnGap = 10;
constexpr LONG kRowGap = 8;

} // namespace

RECT PlaceLink(int index, const RECT& previous, int layout, const RECT& client)
{
    constexpr RECT kNone{0, 0, 0, 0};
    POINT at{kFirstLeft, kFirstTop};
    if (index > 0) {
        // With layout 0, index 2 after a link at (210, 60) goes to (80, 89), and index 3 beside it
        // to (210, 89).
        const bool next_row = (layout == 0 && index % 2 == 0) || layout == 2;
        if (layout < 0 || layout > 2)
            return kNone;
        if (layout == 0 && next_row)
            at = POINT{kFirstLeft, previous.bottom + kRowGap};
        else if (next_row)
            at = POINT{previous.left, previous.bottom + kRowGap};
        else
            at = POINT{previous.right + kColumnGap, previous.top};
    }
    const RECT rect{at.x, at.y, at.x + kWidth, at.y + kHeight};
    if (rect.right < client.right && rect.bottom < client.bottom)
        return rect;
    return kNone;
}
