/*
 * Fills four one-pixel strips, which overlap at the corners.
 */
#include "SolidFrame.h"

void DrawSolidFrame(CDC* dc, const RECT& r, COLORREF colour)
{
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    dc->FillSolidRect(r.left, r.top, width, 1, colour);
    // Bottom is exclusive: from 0 to 10, the last row inside is 9.
    dc->FillSolidRect(r.left, r.bottom - 1, width, 1, colour);
    dc->FillSolidRect(r.left, r.top, 1, height, colour);
    dc->FillSolidRect(r.right - 1, r.top, 1, height, colour);
}
