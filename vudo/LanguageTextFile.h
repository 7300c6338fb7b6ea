#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace vudo {

// A language text file: lines of KEY == text, "//" starting a comment, in UTF-8 with its
// marker bytes, UTF-16LE with its marker, or the locale's ANSI code set. Lines end in
// LF or CR LF in every encoding.
class LanguageTextFile {
public:
    enum class Encoding { None, Ansi, Utf8, Utf16Le };

    // From the first three bytes; fewer than three give None. Leaves the stream anywhere.
    static Encoding DetectTextEncoding(std::FILE* file);

    // Reads the stream from the text's start in fixed blocks and hands every line, without
    // its line end, to on_line. Lines may span blocks; a last line without an end counts.
    static void ReadLines(std::FILE* file, Encoding encoding, const std::function<void(const std::wstring&)>& on_line);

    // Adds the line's key and text to the table unless the key is there already.
    static void ParseLine(const std::wstring& line, std::map<std::wstring, std::wstring>& table);

    // Opens, detects and reads the file into the table; false only when it does not open.
    static bool Load(const std::wstring& path, std::map<std::wstring, std::wstring>& table);

    static constexpr size_t kBlockUnits = 4095;
};

} // namespace vudo
