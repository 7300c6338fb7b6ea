#pragma once

#include "gdi/gdi_handles.h"

#include <string>

namespace vudo {

// The picture folder and its decoded bitmaps. Bitmaps handed out are borrowed: they stay
// valid until the folder changes or the process ends, and callers never delete them.
class INVRSkin {
public:
    virtual void set_folder(const std::wstring& folder) = 0;
    // Scaled by the resolution factors; null when the file cannot be decoded.
    virtual HBITMAP get_picture(const std::wstring& name) = 0;
    // At the file's own size.
    virtual HBITMAP get_picture_unscaled(const std::wstring& name) = 0;
    virtual ~INVRSkin() = default;
};

} // namespace vudo
