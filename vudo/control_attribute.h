#pragma once

#include "attribute.h"

#include <string>

namespace vudo {

// Geometry (already scaled) and language keys of a control.
class control_attribute : public virtual attribute {
public:
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::wstring text;
    std::wstring tips;
};

} // namespace vudo
