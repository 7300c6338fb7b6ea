#pragma once

#include "attribute.h"

#include <string>

namespace vudo {

// A picture file name, relative to the picture folder.
class picture_attribute : public virtual attribute {
public:
    std::wstring pic;
};

} // namespace vudo
