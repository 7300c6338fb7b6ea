#pragma once

#include "INVRFont.h"

#include <map>
#include <string>

namespace vudo {

class font_manager : public INVRFont {
public:
    CFont* get_font(int font_id) override;
    // Reaches only fonts made from now on: a font keeps the face it was made with until all
    // fonts are released.
    void set_face_name(const wchar_t* face) override;
    virtual ~font_manager() = default;

private:
    void release_all();
    void add_font(int font_id);

    // Not owned: each font belongs to its definition.
    std::map<int, CFont*> m_fonts;
    std::wstring m_face;
};

// The process's one font manager.
font_manager& get_font_manager();

} // namespace vudo
