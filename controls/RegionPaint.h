#pragma once

#include "gdi/gdi_handles.h"
#include "platform/core/win32_types.h"

// Region shapes and painting the balloon needs beyond rectangles and rounded rectangles.
// A triangle, filled as the pixels whose centres lie inside it (edges included).
HRGN CreateTriangleRgn(const POINT points[3]);
// Fill a region, or draw its one-pixel outline (its pixels with a neighbour outside), within
// the bounds given.
void FillRegion(HDC dc, HRGN region, const RECT& bounds, COLORREF colour);
void FrameRegion(HDC dc, HRGN region, const RECT& bounds, COLORREF colour);
