#pragma once
// Device contexts: the screen's, memory DCs that draw into the bitmap selected into them, and
// DCs on a toolkit image (qt_gdi.h). Drawing clips to the destination; a source rectangle
// that reaches beyond its bitmap reads only the part inside it.

#include "bitmaps.h"

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// The screen DC for a null window; for a window, a DC that measures text with the window's
// metrics but draws nowhere. Windows draw through their own paint DCs.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// A memory DC holding a 1 x 1 stock bitmap until another is selected.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Selects a bitmap or a font; returns the one it replaces, null on failure. A bitmap is
// selected into one memory DC at a time.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;

// SRCCOPY, SRCAND (AND), SRCPAINT (OR) and SRCINVERT (XOR). Between colour and monochrome
// bitmaps, as GDI does: colour to monochrome gives white where the source has the source DC's
// background colour, black elsewhere; monochrome to colour gives the destination DC's text
// colour for black and its background colour for white. Operations other than SRCCOPY, and
// monochrome bitmaps, need equal source and destination sizes.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int x_source, int y_source, DWORD rop);
// Widths and heights must be positive. HALFTONE filters, the other modes pick pixels.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int x_source, int y_source,
                int width_source, int height_source, DWORD rop);
// Returns the previous mode, 0 for an unknown DC or mode. A new DC starts in BLACKONWHITE.
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);

// CLR_INVALID outside the surface.
COLORREF GetPixel(HDC dc, int x, int y);
// Returns the colour stored (as the surface holds it), CLR_INVALID on failure.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);

HBRUSH CreateSolidBrush(COLORREF colour);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
