#pragma once

#include "attribute_flag.h"

namespace vudo {

// "edit", "rect", "control": geometry and language keys.
class control_flag : public virtual attribute_flag {
public:
    control_flag();
    bool parse(const std::string& name, const std::string& value) override;
};

} // namespace vudo
