/*
 * Turns a device-ID text into a number by reading six of its characters as shifted base-36 digits.
 */
#include "DeviceId.h"

#include <cstring>

namespace {

constexpr std::size_t kMinimumLength = 13;
constexpr uint32_t kRadix = 36;

struct Digit
{
    std::size_t position;
    uint32_t offset;
};

// Most significant digit first.
constexpr Digit kDigits[] = {{7, 34}, {12, 10}, {6, 21}, {8, 30}, {11, 25}, {9, 4}};

uint32_t CharValue(char c)
{
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    if (c >= 'A' && c <= 'Z') return static_cast<uint32_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 10);
    return 0;
}

}  // namespace

uint32_t DeviceIdToNumber(const char* text)
{
    if (!text || strnlen(text, kMinimumLength) < kMinimumLength) return 0;
    uint32_t number = 0;
    // 'Z' at position 7 gives (35 + 34) % 36 = 33. Six digits stay below 36^6 = 2176782336, so the
    // sum fits 32 bits.
    for (const Digit& d : kDigits) number = number * kRadix + (CharValue(text[d.position]) + d.offset) % kRadix;
    return number;
}
