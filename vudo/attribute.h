#pragma once

#include <cstdint>

namespace vudo {

// One control entry of the skin layout; its kind is found by a checked downcast.
class attribute {
public:
    virtual ~attribute() = default;

    std::int32_t id = 0;
};

} // namespace vudo
