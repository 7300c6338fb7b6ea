#pragma once
// Reading the Windows private-profile (INI) files that ship beside the program, with the
// wide functions' rules: section and key names compare without case and with the white space
// around them dropped, the first section and the first key of a name count, a value loses
// the white space around it and one pair of enclosing quotes, and at most size - 1
// characters of it are returned. A file that begins with a UTF-16LE byte-order mark is
// UTF-16; one with a UTF-8 mark is UTF-8; any other is in the CP_ACP code set. Lines starting
// with ';' are comments. Nothing here writes; only regular files are read.

#include "platform/core/win32_types.h"
#include "platform/files/text_file_lines.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Copies the value (or the default, when the file, the section or the key is missing) into
// the buffer, cut to size - 1 characters and terminated; returns the characters copied.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer, DWORD size,
                               LPCWSTR file_name);
// The value's leading decimal number (an optional '-' first); the default when the key is
// missing, 0 when the value does not begin with a digit.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT default_value, LPCWSTR file_name);

namespace platform {

// One private-profile file read and indexed once, for a caller that asks it many values:
// the same answers as the functions above, each in time independent of the file's size.
class PrivateProfile {
public:
    struct Value {
        std::wstring text;
        size_t line = 0;      // from 1
        bool cut = false;     // the file's value was longer than the limit
    };

    // The file's content, read in one pass; a missing or unreadable file is an empty profile
    // (why tells). The reader tells what is wrong with an existing file, a line that is neither
    // a section nor a value among it. Values keep at most value_limit characters, the rest dropped as it is read:
    // what a load holds is bounded by the pieces kept, not by the file's longest line.
    explicit PrivateProfile(const std::wstring& file_name, size_t value_limit = std::wstring::npos);

    std::optional<Value> Find(const std::wstring& section, const std::wstring& key) const;
    // GetPrivateProfileIntW's reading of a value.
    static UINT Number(const std::wstring& value);
    // The folded names of the sections that count (the first of each name).
    std::vector<std::wstring> Sections() const;

    // Why an existing file could not be read; empty when it was read or is missing.
    const std::string& why() const { return m_why; }

private:
    LineUse ParseLine(const TextLine& line);

    // Folded section name -> folded key name -> first value of that key.
    std::map<std::wstring, std::map<std::wstring, Value>> m_sections;
    std::string m_why;
    // While reading: the keys of the section being read (null in a repeated one).
    std::map<std::wstring, Value>* m_keys = nullptr;
    size_t m_valueLimit;
};

}  // namespace platform
