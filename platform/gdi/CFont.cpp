/*
 * Owns one font handle; both creation calls end in Attach, which deletes the font held before.
 */
#include "CFont.h"

#include "qt_fonts.h"

#include <cstdlib>

CFont::~CFont() { DeleteObject(); }

BOOL CFont::Attach(HFONT font)
{
    // Tested before the old font is deleted, so a failed creation leaves it in place.
    if (font == nullptr)
        return FALSE;
    DeleteObject();
    m_font = font;
    return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font)
{
    return Attach(CreateFontIndirectW(font));
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* font)
{
    if (font == nullptr)
        return FALSE;
    // Tenths of a point to a character height in screen pixels, rounded as MulDiv rounds.
    LOGFONTW converted = *font;
    const long long tenths = std::llabs(static_cast<long long>(font->lfHeight));
    // An inch has 720 tenths of a point; adding 360 rounds to nearest. At 96 pixels per inch, 110
    // tenths give 10920 / 720 = 15.
    converted.lfHeight = -static_cast<LONG>((tenths * platform::kLogPixelsY + 360) / 720);
    return Attach(platform::CreateFontAtPointSize(converted, static_cast<double>(tenths) / 10.0));
}

BOOL CFont::DeleteObject()
{
    if (m_font == nullptr)
        return FALSE;
    const BOOL deleted = ::DeleteObject(m_font);
    m_font = nullptr;
    return deleted;
}

int CFont::GetLogFont(LOGFONTW* font) const
{
    return GetObjectW(m_font, static_cast<int>(sizeof(LOGFONTW)), font);
}
