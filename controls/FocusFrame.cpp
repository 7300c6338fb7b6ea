/*
 * Draws dotted and solid one-pixel frames inside a rectangle whose right and bottom edges are
 * exclusive.
 */
#include "FocusFrame.h"

#include "gdi/dc.h"

void DrawFocusFrame(HDC dc, const RECT& rect, COLORREF colour)
{
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    if (right < rect.left || bottom < rect.top)
        return;
    // Every other pixel counted round the frame, so the dots keep their step at the corners.
    int step = 0;
    // Counts every visited pixel and colours the even ones. Each side stops before its last
    // corner, which the next side draws. A 4 by 3 rectangle visits 3 + 2 + 3 + 2 = 10 pixels and
    // colours 5.
    const auto dot = [&](int x, int y) {
        if (step++ % 2 == 0)
            ::SetPixel(dc, x, y, colour);
    };
    for (int x = rect.left; x < right; ++x)
        dot(x, rect.top);
    for (int y = rect.top; y < bottom; ++y)
        dot(right, y);
    for (int x = right; x > rect.left; --x)
        dot(x, bottom);
    for (int y = bottom; y > rect.top; --y)
        dot(rect.left, y);
}

void DrawSolidFrame(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    const RECT sides[] = {
        {rect.left, rect.top, rect.right, rect.top + 1},
        {rect.left, rect.bottom - 1, rect.right, rect.bottom},
        {rect.left, rect.top, rect.left + 1, rect.bottom},
        {rect.right - 1, rect.top, rect.right, rect.bottom},
    };
    for (const RECT& side : sides)
        ::FillRect(dc, &side, brush);
    ::DeleteObject(brush);
}
