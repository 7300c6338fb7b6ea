#pragma once
// The keyboard's marks on a skinned control, drawn in the skin's own colour where the platform
// draws inverted dots: the dotted frame round the part that has the focus, and the solid frame
// round the default push button.

#include "gdi/gdi_handles.h"

// A frame of dots one pixel apart just inside `rect`.
void DrawFocusFrame(HDC dc, const RECT& rect, COLORREF colour);
// A one-pixel frame just inside `rect`.
void DrawSolidFrame(HDC dc, const RECT& rect, COLORREF colour);
