#pragma once

#include <map>
#include <string>

namespace vudo {

// A language text file: lines of KEY == text, "//" starting a comment, in UTF-8 with its
// marker bytes, UTF-16LE with its marker, or the locale's ANSI code set. Lines end in
// LF or CR LF in every encoding.
class LanguageTextFile {
public:
    // Adds the line's key and text to the table unless the key is there already; false when
    // the line holds no entry.
    static bool ParseLine(const std::wstring& line, std::map<std::wstring, std::wstring>& table);

    // Reads the file into the table, line by line; false only when it does not open. A line
    // keeps at most kLineLimit characters: what a text holds.
    static bool Load(const std::wstring& path, std::map<std::wstring, std::wstring>& table);

    static constexpr size_t kLineLimit = 4095;
};

} // namespace vudo
