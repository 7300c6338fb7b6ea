/*
 * Computes where the images of a source bitmap lie, without touching any pixels.
 */
#include "ImageGridCut.h"

#include "assert_error.h"

namespace vudo {

std::vector<RECT> GridImageRects(int bitmap_w, int bitmap_h, int cx, int cy, int columns, int rows)
{
    std::vector<RECT> images;
    if (columns <= 0 || rows <= 0)
        return images;
    const int nItemWidth = bitmap_w / columns;
    const int nItemHeight = bitmap_h / rows;
    TLIB_ASSERT(cx <= nItemWidth);
    TLIB_ASSERT(cy <= nItemHeight);
    // A bitmap with fewer pixels than columns or rows gives a cell size of 0, and the loops below
    // would never advance.
    if (nItemWidth <= 0 || nItemHeight <= 0)
        return images;
    // Half the spare space goes on either side: a 32-pixel cell with a 16-pixel image gives 8, so
    // the first image spans 8 to 24.
    const int mx = (nItemWidth - cx) / 2;
    const int my = (nItemHeight - cy) / 2;
    for (int y = 0; y <= bitmap_h - nItemHeight; y += nItemHeight)
        for (int x = 0; x <= bitmap_w - nItemWidth; x += nItemWidth)
            images.push_back(RECT{x + mx, y + my, x + nItemWidth - mx, y + nItemHeight - my});
    return images;
}

std::vector<RECT> StripImageRects(int bitmap_w, int bitmap_h, int cx, int cy)
{
    std::vector<RECT> images;
    if (cx <= 0 || bitmap_h < cy)
        return images;
    for (int x = 0; x + cx <= bitmap_w; x += cx)
        images.push_back(RECT{x, 0, x + cx, cy});
    return images;
}

} // namespace vudo
