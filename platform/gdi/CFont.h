#pragma once
// The font object the windows hold: owns one HFONT.

#include "fonts.h"

class CFont {
public:
    CFont() = default;
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    BOOL CreateFontIndirect(const LOGFONTW* font);
    // lfHeight in tenths of a point, converted for the screen (the font is made at exactly
    // that point size).
    BOOL CreatePointFontIndirect(const LOGFONTW* font);
    BOOL DeleteObject();

    HFONT GetSafeHandle() const { return m_font; }
    operator HFONT() const { return m_font; }
    int GetLogFont(LOGFONTW* font) const;

private:
    BOOL Attach(HFONT font);

    HFONT m_font = nullptr;
};
