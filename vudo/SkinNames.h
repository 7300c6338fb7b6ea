#pragma once

#include <cstdint>
#include <string>

namespace vudo {

// Element and attribute names of the skin layout match ignoring the case of ASCII letters.
bool skin_name_equal(const std::string& name, const char* keyword);

// Lower-case ASCII letters, other bytes as they are.
std::string skin_name_lower(const std::string& name);

// A number as atoi reads it: blanks, a sign, digits up to the first other character.
std::int32_t skin_number(const std::string& text);

// A number times a scale factor, truncated toward zero and kept within 32 bits.
std::int32_t skin_scaled(std::int32_t value, double factor);

} // namespace vudo
