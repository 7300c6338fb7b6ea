#pragma once

class CFont;

namespace vudo {

// The fixed fonts of the skinned windows, by font id.
class INVRFont {
public:
    // Null for kReleaseAllFonts, which releases every font, and when a font cannot be made.
    virtual CFont* get_font(int font_id) = 0;
    virtual void set_face_name(const wchar_t* face) = 0;

protected:
    ~INVRFont() = default;
};

constexpr int kReleaseAllFonts = 0xffff;

} // namespace vudo
