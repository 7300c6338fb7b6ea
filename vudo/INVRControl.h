#pragma once

#include "platform/core/win32_types.h"

#include <cstdint>
#include <string>

namespace vudo {

// What the skin layout says of a control, by (module id, control id): a dialog's module id is
// its resource id, and (module id, module id) is the dialog itself.
class INVRControl {
public:
    // True only when a new layout was read.
    virtual bool load(const std::wstring& path) = 0;
    virtual std::wstring get_picture_name(std::uint32_t module_id, std::uint32_t control_id) const = 0;
    virtual std::wstring get_picture2_name(std::uint32_t module_id, std::uint32_t control_id) const = 0;
    virtual std::wstring get_text_key(std::uint32_t module_id, std::uint32_t control_id) const = 0;
    virtual std::wstring get_tips_key(std::uint32_t module_id, std::uint32_t control_id) const = 0;
    // (x, y, x + width, y + height); (0, 0, -1, -1) when the pair has no geometry.
    virtual RECT get_rect(std::uint32_t module_id, std::uint32_t control_id) const = 0;
    virtual ~INVRControl() = default;
};

} // namespace vudo
