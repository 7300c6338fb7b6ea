/*
 * Converted, numeric and formatted text is built in a temporary buffer and then assigned to the
 * string, so a failed conversion or format leaves no partial text behind.
 */
#include "Tswstring.h"

#include <cstdarg>
#include <cwchar>
#include <cwctype>

namespace {

constexpr std::size_t kFormatBufferUnits = 512;

}  // namespace

Tswstring::Tswstring(const std::wstring& s) : std::wstring(s) {}

Tswstring::Tswstring(const std::wstring& s, size_type position, size_type count) : std::wstring(s, position, count) {}

Tswstring::Tswstring(const std::wstring& s, size_type count) : std::wstring(s, 0, count) {}

Tswstring::Tswstring(size_type count, wchar_t c) : std::wstring(count, c) {}

Tswstring::Tswstring(wchar_t c) : std::wstring(1, c) {}

Tswstring::Tswstring(const std::string& s, UINT codePage)
{
    const int needed = MultiByteToWideChar(codePage, 0, s.c_str(), -1, nullptr, 0);
    if (needed <= 0) return;
    // `needed` counts the terminating null, so "ab" gives 3; assigning through c_str() stops at
    // that null and leaves a size of 2.
    std::wstring buffer(static_cast<std::size_t>(needed) + 1, L'\0');
    if (MultiByteToWideChar(codePage, 0, s.c_str(), -1, buffer.data(), needed) > 0) assign(buffer.c_str());
}

Tswstring::Tswstring(char c, UINT codePage) : Tswstring(std::string(1, c), codePage) {}

void Tswstring::make_lower()
{
    for (wchar_t& c : *this) c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
}

void Tswstring::make_upper()
{
    for (wchar_t& c : *this) c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
}

void Tswstring::assign_int(int value)
{
    // The longest 32-bit value, -2147483648, takes 11 units and a null.
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"%d", value);
    assign(buffer);
}

int Tswstring::format(const wchar_t* fmt, ...)
{
    if (!fmt) return -1;
    wchar_t buffer[kFormatBufferUnits];
    va_list args;
    va_start(args, fmt);
    const int result = std::vswprintf(buffer, kFormatBufferUnits, fmt, args);
    va_end(args);
    if (result < 0) return result;
    // Assigning only now lets the arguments point into this string's own text.
    assign(buffer);
    return static_cast<int>(size());
}
