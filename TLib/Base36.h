#pragma once

// Camera serial numbers carry single-character fields as base-36 digits.

#include <cstdint>
#include <optional>

// '0'-'9' are 0-9, 'A'-'Z' and 'a'-'z' are 10-35; anything else is no digit.
constexpr std::optional<std::uint32_t> Base36Digit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint32_t>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<std::uint32_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'z')
        return static_cast<std::uint32_t>(c - 'a' + 10);
    return std::nullopt;
}
