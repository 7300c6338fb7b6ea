#pragma once

#include "IControlFlag.h"

namespace vudo {

// The parser for a skin layout element, by its name (ASCII case ignored); null for a name
// that is not an element keyword.
std::unique_ptr<IControlFlag> CreateControlFlag(const std::string& element);

} // namespace vudo
