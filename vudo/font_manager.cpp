/*
 * Hands out fonts by id: the first request makes the font from its definition and the current
 * face, and later requests get the pointer kept in the map.
 */
#include "font_manager.h"

#include "FontDefinitions.h"

namespace vudo {

CFont* font_manager::get_font(int font_id)
{
    // Tested before the lookup, because this id asks for the map to be emptied and names no font.
    if (font_id == kReleaseAllFonts) {
        release_all();
        return nullptr;
    }
    if (m_fonts.find(font_id) == m_fonts.end())
        add_font(font_id);
    const auto found = m_fonts.find(font_id);
    // add_font stores nothing when it gets no font, so the next request tries again.
    return found == m_fonts.end() ? nullptr : found->second;
}

void font_manager::set_face_name(const wchar_t* face) { m_face = face == nullptr ? L"" : face; }

void font_manager::release_all()
{
    // Several ids can share one definition's font; it is released at the first of them.
    while (!m_fonts.empty()) {
        FindFontParam(m_fonts.begin()->first).release_font();
        m_fonts.erase(m_fonts.begin());
    }
}

void font_manager::add_font(int font_id)
{
    if (CFont* font = FindFontParam(font_id).get_font(m_face))
        m_fonts.emplace(font_id, font);
}

font_manager& get_font_manager()
{
    static font_manager manager;
    return manager;
}

} // namespace vudo
