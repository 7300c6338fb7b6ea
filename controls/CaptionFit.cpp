/*
 * Chooses between one line and a wrapped block for a caption, measuring the wrapped height only
 * when wrapping is chosen.
 */
#include "CaptionFit.h"

namespace {

void CentreVertically(RECT& rect, int content_height)
{
    // Content taller than the rectangle makes this negative, and the rectangle grows both ways: 14
    // in 10 gives -2.
    const int spare = (rect.bottom - rect.top - content_height) / 2;
    rect.top += spare;
    rect.bottom -= spare;
}

} // namespace

CaptionFit FitCaption(const RECT& room, SIZE line, const std::function<int(int width)>& wrapped_height,
                      bool shrink_to_line)
{
    CaptionFit fit{room, false};
    const int width = room.right - room.left;
    const int height = room.bottom - room.top;
    if (line.cx <= width) {
        if (shrink_to_line)
            fit.rect.right = fit.rect.left + line.cx;
        CentreVertically(fit.rect, line.cy);
        return fit;
    }
    // Two lines need 2 spare pixels: a 16-pixel line wraps from height 34.
    if (height < 2 * line.cy + 2) {
        CentreVertically(fit.rect, line.cy);
        return fit;
    }
    fit.wrap = true;
    const int block = wrapped_height(width);
    if (block < height)
        CentreVertically(fit.rect, block);
    return fit;
}
