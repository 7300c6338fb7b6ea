#pragma once

#include <cstddef>
#include <string>

namespace vudo {

// Conversions never fail: what does not convert becomes U+FFFD.
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
// Text in the code set of the user's locale, read without changing the process locale.
std::wstring AnsiToWide(const std::string& text);
// Little-endian UTF-16 units, surrogate pairs joined into code points.
std::wstring Utf16ToWide(const std::u16string& units);

} // namespace vudo
