#pragma once

#include "control_attribute.h"
#include "picture_attribute.h"

namespace vudo {

// A control with geometry, keys and one picture.
class control1pic_attribute : public control_attribute, public picture_attribute {};

} // namespace vudo
