#pragma once
// What the two list headers draw alike: the vertical gradient of their column bands (one-pixel
// rows from the band's top to its bottom inclusive, each channel `step` lower than the row above
// and never below 0) and the column titles.

#include "gdi/CDC.h"

#include <string>

void FillGradientRows(CDC& dc, const RECT& band, int red, int green, int blue, int step);
void FillGradientRows(CDC& dc, const RECT& band, COLORREF start, int step);

// The band of header item `index`: its rectangle, the left edge one pixel in for every item
// but the first.
RECT HeaderBand(RECT item, int index);

// A column title in its place (the item's rectangle with the header's own margins), on one
// line, kept at least 3 pixels from the next column's title and ending in an ellipsis when the
// column is too narrow for it.
void DrawHeaderTitle(CDC& dc, const std::wstring& text, const RECT& item, RECT place, UINT format);
