#pragma once
// The per-language files that ship beside the program (the time-zone texts, the directory-
// server lists) are picked through a small XML index of language id to file name.

#include <string>

// The path <folder><name> of the first file the index names for, in this order, the language
// id (the system's default language when it is 0), its primary language and English (9),
// that opens; empty when the index is missing or unusable or none of those files opens. A file
// named and missing is told on the index, one that is there and does not open on itself.
std::wstring FindLanguageFile(const std::wstring& index_path, const std::wstring& folder, int language_id);
