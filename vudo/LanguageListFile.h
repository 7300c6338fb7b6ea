#pragma once

#include <map>
#include <string>

namespace vudo {

// The XML list that maps a language id to a file name: top-level "lan" elements whose
// child elements carry "id" and "name" attributes. The two readers of such lists differ
// in which child elements count and in how they compare names without regard to case.
struct LanguageListRule {
    bool (*names_equal)(const char* name, const char* wanted);
    // Null when every child element of a "lan" element is an entry.
    const char* entry_name;
};

// Entries with id 0 or an empty name are skipped, the first entry of an id wins; a file
// that is missing or does not parse gives an empty map.
std::map<int, std::wstring> LoadLanguageList(const std::wstring& path, const LanguageListRule& rule);

} // namespace vudo
