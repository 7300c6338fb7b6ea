#pragma once

#include "control_flag.h"
#include "picture_flag.h"

namespace vudo {

// "dialog", "button", "checkbox", "radio", "static", "combobox": geometry, keys and a picture.
class ctrl1pic_flag : public picture_flag, public control_flag {
public:
    ctrl1pic_flag();
    bool parse(const std::string& name, const std::string& value) override;
};

} // namespace vudo
