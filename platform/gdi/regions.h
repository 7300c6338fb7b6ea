#pragma once
// Regions for window shapes: rectangles, rounded rectangles and their combinations. A region
// holds whole pixels; its right and bottom edges are exclusive.

#include "gdi_handles.h"

constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
// Corners rounded by an ellipse of the given width and height.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height);
// The pixels whose centres lie inside the polygon (closed from the last point to the first),
// by the even-odd rule (ALTERNATE) or the non-zero rule (WINDING); null for fewer than 2
// points or another mode.
HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode);
// dest = source1 op source2 (source2 unused for RGN_COPY); returns the kind of the result.
int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode);
BOOL PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, LPRECT rect);

constexpr DWORD RDH_RECTANGLES = 1;

struct RGNDATAHEADER {
    DWORD dwSize;  // 32
    DWORD iType;   // RDH_RECTANGLES
    DWORD nCount;  // rectangles that follow the header
    DWORD nRgnSize;
    RECT rcBound;
};
static_assert(sizeof(RGNDATAHEADER) == 32);

struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};

struct XFORM;

// The union of the rectangles that follow the header; `size` is the bytes of header and
// rectangles. Null for a header that is not a 32-byte RDH_RECTANGLES one, a count the size does
// not hold, or a transform (none is supported).
HRGN ExtCreateRegion(const XFORM* transform, DWORD size, const RGNDATA* data);
