#pragma once
// Logical fonts: a LOGFONTW describes the font asked for, an HFONT is the font made from it.
// Faces are matched against the families the system's font configuration knows; a face
// that is not installed is served by a family made to its metrics where one is installed
// (Carlito for Calibri, Liberation Sans, Serif and Mono for Arial, Times New Roman and Courier
// New), else by the nearest installed family of its kind (serif, sans-serif, CJK), and its
// Chinese by the CJK family of that kind, while the font keeps the face name, size and weight
// as asked.

#include "gdi_handles.h"

#include <functional>
#include <string>
#include <vector>

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr int LF_FACESIZE = 32;

struct LOGFONTW {
    LONG lfHeight;  // < 0: character height in pixels; > 0: cell height; 0: the default size
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONTW = LOGFONTW*;

// Null when the description is null. A face name without its terminator within
// LF_FACESIZE characters is cut to LF_FACESIZE - 1.
HFONT CreateFontIndirectW(const LOGFONTW* font);
// FALSE for a null or unknown handle.
BOOL DeleteObject(HFONT font);
// Copies the font's LOGFONTW into buffer (at most size bytes); returns the bytes copied,
// sizeof(LOGFONTW) for a null buffer, 0 for an unknown handle.
int GetObjectW(HFONT font, int size, LPVOID buffer);

namespace platform {

// The screen's logical resolution that point sizes are converted with.
constexpr int kLogPixelsY = 96;

// True when the system has a font family of exactly that name (letter case ignored), or a
// family made to its metrics.
bool FontFamilyExists(const std::wstring& face);

// The installed family that draws a font asked for with this face.
std::wstring FontFamilyFor(const std::wstring& face);

// The families a font asked for with this face draws with, in order: that family, and for a
// family without CJK characters the CJK family of its kind (CjkFamilyAmong) where installed.
std::vector<std::wstring> FontFamiliesFor(const std::wstring& face);

// The family that draws the Chinese of a font asked for with this face and drawn in this family,
// among those `installed` finds: none for a CJK family, else Noto Serif CJK SC for a serif face
// (Noto Sans CJK SC where that is missing) and Noto Sans CJK SC for any other, so that a Chinese
// text keeps the simplified Chinese forms and the style of the Latin beside it; empty when none is.
std::wstring CjkFamilyAmong(const std::wstring& face, const std::wstring& family,
                            const std::function<bool(const std::wstring&)>& installed);

// The family chosen for a face among those `installed` finds: the face, its metric twin, or
// the first of its kind's families; empty when none is.
std::wstring FontFamilyAmong(const std::wstring& face, const std::function<bool(const std::wstring&)>& installed);

}  // namespace platform
