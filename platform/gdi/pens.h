#pragma once
// Pens and straight lines: what outlines drawn over a picture need.

#include "gdi_handles.h"

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

// A pen of the style above; any other style, or a negative width, gives no pen. Width 0 is one pixel.
HPEN CreatePen(int style, int width, COLORREF colour);

// Moves the DC's current position; the previous one goes to `previous` when given.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);

// A line in the selected pen from the current position to (x, y), that end excluded; the position
// moves there. A DC without a surface draws nothing but still fails only for an unknown DC.
BOOL LineTo(HDC dc, int x, int y);
