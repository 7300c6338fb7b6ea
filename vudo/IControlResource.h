#pragma once

#include "attribute.h"

#include <cstdint>

namespace vudo {

// A parsed skin layout: the record of a (module id, control id) pair.
class IControlResource {
public:
    virtual ~IControlResource() = default;
    // Null for an unknown module or control; the record lives as long as the resource.
    virtual const attribute* find(std::uint32_t module_id, std::uint32_t control_id) const = 0;
};

} // namespace vudo
