#pragma once
// A DIB held as one block: the 40-byte header directly followed by bottom-up pixel rows.

#include "gdi/bitmaps.h"

namespace vudoctstype {

// ((bits per pixel x width + 31) / 32) x 4, in unsigned arithmetic.
DWORD DibRowStride(const BITMAPINFOHEADER* header);
DWORD DibImageSize(const BITMAPINFOHEADER* header);
// The pixel at (x, memory row y) in the low bytes; 0 below 8 bits per pixel.
DWORD DibGetPixel(const BITMAPINFOHEADER* header, int x, int y);
void DibSetPixel(BITMAPINFOHEADER* header, int x, int y, DWORD value);
// The 24-bit, bottom-up header of the bitmap's size.
bool MakeDib24Header(HBITMAP bitmap, BITMAPINFOHEADER* header);
// Fetches all rows of the bitmap into the rows after the header.
bool ReadBitmapBits(HBITMAP bitmap, BITMAPINFOHEADER* header);
// A bitmap in the screen's format; null below 8 bits per pixel.
HBITMAP CreateBitmapFromDib(const BITMAPINFOHEADER* header);

} // namespace vudoctstype
