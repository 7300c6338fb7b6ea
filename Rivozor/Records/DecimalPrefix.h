#pragma once
// Reads a text the way the record pages read day numbers and page numbers: leading blanks
// skipped, digits up to the first non-digit. Nothing when there is no digit, or when the digits
// do not fit 32 bits (so that a long text never wraps into another day).

#include <cstdint>
#include <optional>
#include <string_view>

template <class Char>
std::optional<uint32_t> ReadDecimalPrefix(std::basic_string_view<Char> text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == Char(' ') || text[at] == Char('\t')))
        ++at;
    uint64_t value = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= Char('0') && text[at] <= Char('9'); ++at, ++digits) {
        value = value * 10 + static_cast<uint64_t>(text[at] - Char('0'));
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}
