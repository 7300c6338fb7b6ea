#pragma once

#include <cstdint>
#include <string>

// IPv4 addresses are unsigned 32-bit numbers in host order: a.b.c.d = a << 24 | b << 16 | c << 8 | d.

// Dotted decimal text, most significant byte first, no leading zeros.
std::wstring IPToText(uint32_t address);
// Parsed by the system's dotted-address parser (which also takes shorter and octal/hex forms);
// text it refuses gives 0xFFFFFFFF, the same value as 255.255.255.255.
uint32_t TextToIP(const std::wstring& text);
// Four plain decimal numbers 0..255 joined by dots, other than 0.0.0.0 and 255.255.255.255.
bool IsValidIP(const std::wstring& text);
// IsValidIP, and the last number is not 0.
bool IsValidHostIP(const std::wstring& text);
// A plain dotted text other than 0.0.0.0 whose one bits run unbroken from bit 31 down
// (255.255.255.255 and 128.0.0.0 included).
bool IsValidMask(const std::wstring& text);
