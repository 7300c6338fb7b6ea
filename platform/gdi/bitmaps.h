#pragma once
// Bitmaps as GDI has them: device-dependent bitmaps in the screen's format and DIB sections
// of a chosen depth, read and written as DIB rows.
//
// Memory layout matches Win32 where the program looks at bytes: 24-bit pixels are the bytes
// blue, green, red; 32-bit pixels blue, green, red and an unused fourth byte (written as 0,
// ignored when read); 16-bit pixels are 5-5-5 little-endian words. DIB rows are padded to a
// multiple of 4 bytes; a positive DIB height means bottom-up rows, a negative one top-down.
// GetBitmapBits and SetBitmapBits use top-down rows of bmWidthBytes, which is the same
// 4-byte-aligned stride. The screen is a 32-bit true-colour device.
//
// A handle is valid from its creation until DeleteObject; a deleted or unknown handle is
// refused by every call (0, null or FALSE), never read. Bitmaps, brushes, regions and DCs are
// made and used on the UI thread.

#include "gdi_handles.h"

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD CBM_INIT = 4;
constexpr int kScreenBitsPerPixel = 32;

// A bitmap in the screen's format, black; null for a size not above 0 or too large.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap of 16, 24 or 32 bits per pixel (one plane) holding bits laid out as GetBitmapBits
// gives them (null bits: black); null for another depth or size. One bit per pixel makes a
// monochrome bitmap (rows of 16-bit-aligned bits, the first pixel in the top bit, 1 white; null
// bits: black), which blits turn into and from colour as GDI does (see BitBlt).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
// A DIB section of 8, 16, 24 or 32 bits per pixel (BI_RGB), zeroed; an 8-bit section takes
// its colour table from the description. The bits pointer is given only for top-down sections
// (pass null for a bottom-up one). The section is never mapped from a file.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// A bitmap in the screen's format of the header's size, initialised from 24- or 32-bit rows
// when init is CBM_INIT.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Rows start..start+lines-1 (counted from the bottom for a bottom-up description) as 24- or
// 32-bit DIB rows; with null bits, fills in the description of the bitmap instead. Returns the
// number of rows copied (non-zero for a description), 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
// The reverse of GetDIBits, from 24- or 32-bit rows.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// Whole top-down rows of bmWidthBytes; at most size bytes. Returns the bytes copied, or with
// null bits the size of all rows.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
// Fills a BITMAP (at most size bytes); returns the bytes written, sizeof(BITMAP) for null.
int GetObjectW(HBITMAP bitmap, int size, LPVOID buffer);
// Deletes a bitmap, brush, region or font. A bitmap still selected into a DC is not deleted.
BOOL DeleteObject(HGDIOBJ object);

namespace platform {

// True while the handle names a live bitmap.
bool IsBitmap(HBITMAP bitmap);

}  // namespace platform
