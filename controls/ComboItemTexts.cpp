/*
 * Looks up texts and data by key and supplies the ordering for a sorted list, comparing UTF-16
 * units even where wchar_t holds a whole code point.
 */
#include "ComboItemTexts.h"

#include <algorithm>

namespace {

std::u16string ToUtf16(const std::wstring& text)
{
    std::u16string units;
    units.reserve(text.size());
    for (wchar_t c : text) {
        const auto cp = static_cast<char32_t>(c);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // U+1F600 becomes D83D DE00. It therefore sorts before U+FF01, although its code point
            // is higher.
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return units;
}

} // namespace

const std::wstring* ComboItemTexts::Text(int key) const
{
    const auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

std::optional<DWORD> ComboItemTexts::Data(int key) const
{
    const auto it = data_.find(key);
    if (it == data_.end())
        return std::nullopt;
    return it->second;
}

int ComboItemTexts::Compare(int existing_key, const std::wstring& adding) const
{
    const std::wstring* existing = Text(existing_key);
    // Covers a key whose text was erased or not stored yet.
    if (existing == nullptr)
        return -1;
    const int order = ToUtf16(*existing).compare(ToUtf16(adding));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
