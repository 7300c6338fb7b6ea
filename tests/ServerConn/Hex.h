#pragma once

// Test bytes written as hex text ("B0 01 00 ..."); spaces are ignored.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace servermsg_test {

inline std::vector<uint8_t> Hex(std::string_view text)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw std::invalid_argument("not a hex digit");
    };
    std::vector<uint8_t> bytes;
    int high = -1;
    for (char c : text) {
        if (c == ' ')
            continue;
        if (high < 0) {
            high = digit(c);
        } else {
            bytes.push_back(uint8_t(high * 16 + digit(c)));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits");
    return bytes;
}

// n zero bytes, for the long zero-filled stretches of golden messages.
inline std::string Zeros(size_t n)
{
    return std::string(2 * n, '0');
}

inline std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace servermsg_test

namespace servermsg_test {

// Hex text of a big-endian number of `bytes` bytes.
inline std::string Be(uint64_t value, int bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = bytes - 1; i >= 0; --i) {
        const unsigned b = unsigned(value >> (8 * i)) & 0xFF;
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

inline std::string U32(uint32_t v)
{
    return Be(v, 4);
}

inline std::string U16(uint16_t v)
{
    return Be(v, 2);
}

// Hex text of a text field of n bytes: the text cut to n and zero-filled.
inline std::string Text(const std::string& text, size_t n)
{
    std::string hex;
    for (size_t i = 0; i < n; ++i)
        hex += Be(i < text.size() ? uint8_t(text[i]) : 0, 1);
    return hex;
}

// The hex text of one byte repeated n times.
inline std::string Repeat(const std::string& hex, size_t n)
{
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += hex;
    return text;
}

}  // namespace servermsg_test
