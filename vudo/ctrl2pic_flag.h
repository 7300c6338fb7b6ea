#pragma once

#include "ctrl1pic_flag.h"

namespace vudo {

// "slider": a control with a second picture, its thumb.
class ctrl2pic_flag : public ctrl1pic_flag {
public:
    ctrl2pic_flag();
    bool parse(const std::string& name, const std::string& value) override;
};

} // namespace vudo
