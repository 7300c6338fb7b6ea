#pragma once

#include <cstdint>
#include <string>

// Field `index` (from 0) of a delimited text. Adjacent delimiters delimit an empty field, the last
// field runs to the end, a text without delimiters has only field 0. The delimiter matches exactly.
// False, with `field` untouched, when the delimiter is empty or the text has fewer than `index`
// delimiters.
bool GetFieldA(const std::string& text, uint32_t index, const std::string& delimiter, std::string& field);
bool GetFieldA(const std::string& text, uint32_t index, char delimiter, std::string& field);
bool GetFieldW(const std::wstring& text, uint32_t index, const std::wstring& delimiter, std::wstring& field);
bool GetFieldW(const std::wstring& text, uint32_t index, wchar_t delimiter, std::wstring& field);

// The same with a one-character delimiter; the empty text when the field does not exist.
std::string GetFieldTextA(const std::string& text, uint32_t index, char delimiter);
std::wstring GetFieldTextW(const std::wstring& text, uint32_t index, wchar_t delimiter);
