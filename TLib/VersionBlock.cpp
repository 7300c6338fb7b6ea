/*
 * Keeps one version record and answers queries for its parts by sub-block path. The constructor
 * builds the full path and text of each string in both widths, and the narrow and wide queries
 * then share one template that tries the two binary values before its string map. Returned
 * pointers refer to members of the block, so they are valid only while it lives.
 */
#include "VersionBlock.h"

#include "CodePages.h"

#include <algorithm>
#include <cstdio>

namespace {

const std::string kRoot = "\\";
const std::string kTranslation = "\\VarFileInfo\\Translation";

// Compares a text of either width with an ASCII name.
template <typename String>
bool IsName(const String& text, const std::string& name)
{
    // The size test must come first, since std::equal reads as many characters of `name` as `text`
    // has.
    return text.size() == name.size() &&
           std::equal(text.begin(), text.end(), name.begin(),
                      [](auto a, char b) { return a == static_cast<typename String::value_type>(b); });
}

}  // namespace

VersionBlock::VersionBlock(const VS_FIXEDFILEINFO& fixed, Translation translation,
                           const std::map<std::string, std::string>& strings)
    : fixed_(fixed), translation_(translation)
{
    char table[16];
    // Language 0x0409 with code page 0x04b0 gives "040904b0".
    std::snprintf(table, sizeof table, "%04x%04x", translation.language, translation.codePage);
    for (const auto& [field, text] : strings) {
        const std::string path = std::string("\\StringFileInfo\\") + table + "\\" + field;
        const std::wstring widePath = Utf8ToWide(path);
        wide_[widePath] = Utf8ToWide(text);
        narrow_[path] = WideToAnsi(wide_[widePath]);
    }
}

template <typename Map>
bool VersionBlock::Query(const Map& strings, const typename Map::key_type& subBlock, const void*& value,
                         uint32_t& length) const
{
    if (IsName(subBlock, kRoot)) {
        value = &fixed_;
        length = sizeof fixed_;
        return true;
    }
    if (IsName(subBlock, kTranslation)) {
        value = &translation_;
        length = sizeof translation_;
        return true;
    }
    const auto found = strings.find(subBlock);
    if (found == strings.end()) return false;
    value = found->second.c_str();
    // The null counts, so "1.0" has length 4 and an empty text 1.
    length = static_cast<uint32_t>(found->second.size() + 1);
    return true;
}

bool VersionBlock::QueryA(const std::string& subBlock, const void*& value, uint32_t& length) const
{
    return Query(narrow_, subBlock, value, length);
}

bool VersionBlock::QueryW(const std::wstring& subBlock, const void*& value, uint32_t& length) const
{
    return Query(wide_, subBlock, value, length);
}
