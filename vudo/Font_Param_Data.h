/*
 * Holds the one font of a definition, while a derived class supplies the id, size and weight.
 */
#pragma once

#include "Font_Param.h"

#include <memory>

namespace vudo {

class Font_Param_Data : public Font_Param {
public:
    CFont* get_font(const std::wstring& face) override;
    void release_font() override;
    std::wstring default_face() const override;
    int charset() const override;

protected:
    Font_Param_Data();
    ~Font_Param_Data();

private:
    std::unique_ptr<CFont> create_font(const std::wstring& face) const;

    // Owns the font; pointers from get_font are borrowed and dangle after release_font.
    std::unique_ptr<CFont> m_font;
};

} // namespace vudo
