#pragma once

#include "CEnBitmap.h"

#include <vector>

class CDC;
using HPALETTE = void*;

// A bitmap with drawing helpers (partial, stretched, transparent) and the window region of its
// pixels that differ from a mask colour. The drawing operations fail only when their memory
// DC cannot be made.
class CMyBitmap : public CEnBitmap {
public:
    // Without `src` the whole bitmap is stretched onto left, top, width (in right) and height
    // (in bottom) of `dest`.
    BOOL Draw(CDC* dc, const RECT* dest, const RECT* src = nullptr);
    BOOL StretchDraw(CDC* dc, const RECT* dest);
    BOOL DrawAt(CDC* dc, int x, int y, const RECT* src = nullptr);
    BOOL DrawToRect(CDC* dc, const RECT* rect);
    BOOL DrawPart(CDC* dc, int x, int y, const RECT* src, COLORREF transparent, BOOL useTransparent);
    BOOL DrawTransparent(CDC* dc, int x, int y, COLORREF transparent);
    // Pixels of another colour than `maskColor`, in bitmap coordinates; the caller owns it. Null
    // for a bitmap of a depth other than 8, 16, 24 or 32 bits.
    HRGN CreateRegion(COLORREF maskColor);
    // The rows' runs of such pixels, top row first: the rectangles the region is made of.
    std::vector<RECT> OpaqueRuns(COLORREF maskColor) const;
};

// Draws the part of `bitmap` at (xSrc, ySrc) to (x, y), leaving the destination as it was where
// the bitmap has the transparent colour.
void DrawTransparentBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int xSrc, int ySrc,
                           COLORREF transparent, HPALETTE palette);
