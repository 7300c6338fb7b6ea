/*
 * Compares and lower-cases layout names and turns their numbers into 32-bit values, scaled where
 * needed.
 */
#include "SkinNames.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vudo {

namespace {

// Works on ASCII alone, so the process locale cannot change which names match.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool skin_name_equal(const std::string& name, const char* keyword)
{
    const std::size_t length = std::strlen(keyword);
    if (name.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (lower(name[i]) != lower(keyword[i]))
            return false;
    return true;
}

std::string skin_name_lower(const std::string& name)
{
    std::string lowered = name;
    for (char& c : lowered)
        c = lower(c);
    return lowered;
}

// Text without leading digits gives 0.
std::int32_t skin_number(const std::string& text)
{
    // What atoi does on this system, without its undefined overflow.
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

std::int32_t skin_scaled(std::int32_t value, double factor)
{
    // Truncation comes before the range checks: -7 x 0.5 = -3.5 becomes -3.
    const double scaled = std::trunc(static_cast<double>(value) * factor);
    // Negated so that a NaN, which fails every comparison, also ends here instead of reaching the
    // cast, where it would be undefined.
    if (!(scaled >= std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (scaled > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(scaled);
}

} // namespace vudo
