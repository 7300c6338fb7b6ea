/*
 * Draws header bands as stacked one-pixel rows and fits titles between the column dividers.
 */
#include "HeaderGradient.h"

#include <algorithm>

void FillGradientRows(CDC& dc, const RECT& band, int red, int green, int blue, int step)
{
    for (int y = band.top; y <= band.bottom; ++y) {
        dc.FillSolidRect(band.left, y, band.right - band.left, 1,
                         RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue)));
        // Kept as int and clamped, since a BYTE would wrap from dark to bright: 10 with step 4
        // runs 10, 6, 2, 0.
        red = std::max(0, red - step);
        green = std::max(0, green - step);
        blue = std::max(0, blue - step);
    }
}

void FillGradientRows(CDC& dc, const RECT& band, COLORREF start, int step)
{
    FillGradientRows(dc, band, GetRValue(start), GetGValue(start), GetBValue(start), step);
}

RECT HeaderBand(RECT item, int index)
{
    if (index > 0)
        item.left += 1;
    return item;
}

void DrawHeaderTitle(CDC& dc, const std::wstring& text, const RECT& item, RECT place, UINT format)
{
    // Two pixels after the divider and one before the next: three between neighbours.
    place.left = std::max(place.left, item.left + 2);
    place.right = std::min(place.right, item.right - 1);
    // A column 3 pixels wide leaves nothing between the two margins, so no title is drawn.
    if (place.right <= place.left)
        return;
    dc.DrawText(text, &place, format | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}
