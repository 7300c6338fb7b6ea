#pragma once
// The vertical gradient the list headers paint their column bands with: one-pixel rows from
// the band's top to its bottom inclusive, each channel `step` lower than the row above and
// never below 0.

#include "gdi/CDC.h"

void FillGradientRows(CDC& dc, const RECT& band, int red, int green, int blue, int step);
void FillGradientRows(CDC& dc, const RECT& band, COLORREF start, int step);

// The band of header item `index`: its rectangle, the left edge one pixel in for every item
// but the first.
RECT HeaderBand(RECT item, int index);
