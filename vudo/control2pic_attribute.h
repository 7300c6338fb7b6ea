#pragma once

#include "control1pic_attribute.h"

namespace vudo {

// A control with a second picture: the thumb of a slider.
class control2pic_attribute : public control1pic_attribute {
public:
    std::wstring pin;
};

} // namespace vudo
