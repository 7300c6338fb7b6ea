#pragma once
// A one-pixel frame of a solid colour just inside a rectangle, as the calendar and the record
// chart draw their borders and highlights.

#include "gdi/CDC.h"

void DrawSolidFrame(CDC* dc, const RECT& r, COLORREF colour);
