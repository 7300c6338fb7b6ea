/*
 * Makes a definition's font on the first request, scaled to the current resolution, and keeps it
 * until released.
 */
#include "Font_Param_Data.h"

#include "IResolution.h"

#include "gdi/CFont.h"

#include <algorithm>

namespace vudo {

Font_Param_Data::Font_Param_Data() = default;
Font_Param_Data::~Font_Param_Data() = default;

CFont* Font_Param_Data::get_font(const std::wstring& face)
{
    // The face counts only while no font is held; another face or scale takes effect after
    // release_font. A failed creation leaves null, so the next call tries again.
    if (!m_font)
        m_font = create_font(face);
    return m_font.get();
}

void Font_Param_Data::release_font() { m_font.reset(); }

std::wstring Font_Param_Data::default_face() const { return L"Times New Roman"; }

int Font_Param_Data::charset() const { return DEFAULT_CHARSET; }

std::unique_ptr<CFont> Font_Param_Data::create_font(const std::wstring& face) const
{
    LOGFONTW description{};
    // Tenths of a point, cut to a whole number: 105 at scale 1.5 gives 157.
    description.lfHeight = static_cast<LONG>(size() * get_resolution().get_y_scale());
    description.lfWeight = weight();
    description.lfCharSet = static_cast<BYTE>(charset());
    const std::wstring name = face.empty() ? default_face() : face;
    // Leaves room for the terminator in the fixed-size name field.
    const size_t length = std::min<size_t>(name.size(), LF_FACESIZE - 1);
    std::copy_n(name.begin(), length, description.lfFaceName);
    description.lfFaceName[length] = L'\0';

    auto font = std::make_unique<CFont>();
    if (!font->CreatePointFontIndirect(&description))
        return nullptr;
    return font;
}

} // namespace vudo
