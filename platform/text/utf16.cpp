/*
 * Takes UTF-16 to wide strings in two steps, bytes to units and units to code points, and counts
 * the units a wide string would need. A surrogate pair is stored as one element, so wchar_t must
 * be 32 bits wide.
 */
#include "platform/text/utf16.h"

#include <cstdint>

namespace platform {

std::wstring Utf16ToWide(std::u16string_view units)
{
    constexpr wchar_t kReplacement = 0xFFFD;
    std::wstring result;
    result.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // The size is tested before the next unit is read, so a high surrogate at the end counts
        // as lone. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            result.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            result.push_back(kReplacement);
        } else {
            result.push_back(static_cast<wchar_t>(unit));
        }
    }
    return result;
}

size_t Utf16Length(std::wstring_view text)
{
    size_t units = 0;
    for (const wchar_t c : text)
        units += static_cast<uint32_t>(c) > 0xFFFF ? 2 : 1;
    return units;
}

std::u16string Utf16LeUnits(std::string_view bytes)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return units;
}

}  // namespace platform
