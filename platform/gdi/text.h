#pragma once
// Text on a DC: colours, background mode, measuring and DrawText with its formats. A DC draws
// with the font selected into it, or with the default font (the system's sans-serif family,
// 12 pixels) when none is.
//
// DrawText breaks lines at word boundaries with DT_WORDBREAK (a word wider than the rectangle
// stays whole and is clipped) and at line feeds unless DT_SINGLELINE; DT_VCENTER and DT_BOTTOM
// apply to single lines only. A single line whose face's line is taller than the rectangle
// keeps its glyphs inside it where they fit (unless DT_NOCLIP), descenders included. With DT_CALCRECT nothing is drawn: the rectangle's right and
// bottom are set to fit the text (a wrapped block keeps at most the rectangle's width, and
// takes the widest line's width when that is narrower). Without DT_NOPREFIX, "&&" draws "&"
// and a single "&" is dropped. Returns the height of the text.

#include "gdi/gdi_handles.h"

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;

constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int DEFAULT_GUI_FONT = 17;

struct TEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
};

// Previous value; CLR_INVALID (or 0 for the mode) for an unknown DC.
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
int GetDeviceCaps(HDC dc, int index);

// Stock brushes and the default GUI font, shared by the process: never delete them.
HGDIOBJ GetStockObject(int index);

inline int DrawText(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    return DrawTextW(dc, text, count, rect, format);
}
