#include "HeaderGradient.h"

#include <algorithm>

void FillGradientRows(CDC& dc, const RECT& band, int red, int green, int blue, int step)
{
    for (int y = band.top; y <= band.bottom; ++y) {
        dc.FillSolidRect(band.left, y, band.right - band.left, 1,
                         RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue)));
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
