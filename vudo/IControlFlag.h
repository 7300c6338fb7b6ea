#pragma once

#include "attribute.h"

#include <memory>
#include <string>

namespace vudo {

// Fills one attribute record from the attributes of one skin layout element.
class IControlFlag {
public:
    virtual ~IControlFlag() = default;
    // True when the name is one of this parser's keywords and the value was stored.
    virtual bool parse(const std::string& name, const std::string& value) = 0;
    // The record being filled; the parser keeps it. Null once detached.
    virtual attribute* get_attribute() const = 0;
    // Hands the record over; the parser forgets it.
    virtual std::unique_ptr<attribute> detach_attribute() = 0;
};

} // namespace vudo
