#pragma once
// UTF-16 units (as files hold them, little-endian already taken apart) to code points:
// a surrogate pair becomes one code point, a lone surrogate U+FFFD.

#include <string>
#include <string_view>

namespace platform {

std::wstring Utf16ToWide(std::u16string_view units);

// How many UTF-16 units the text takes (two for a code point above U+FFFF).
size_t Utf16Length(std::wstring_view text);

// Little-endian UTF-16 bytes to units; an odd last byte is dropped.
std::u16string Utf16LeUnits(std::string_view bytes);

}  // namespace platform
