#pragma once

#include "attribute_flag.h"

namespace vudo {

// "picture": a picture name only.
class picture_flag : public virtual attribute_flag {
public:
    picture_flag();
    bool parse(const std::string& name, const std::string& value) override;
};

} // namespace vudo
