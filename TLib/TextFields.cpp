/*
 * Picks one field out of a delimited text by scanning from the start, without splitting the rest.
 * Every public function ends in FindField, the single-character forms by first turning their
 * delimiter into a one-character string.
 */
#include "TextFields.h"

#include <optional>

namespace {

template <typename String>
std::optional<String> FindField(const String& text, uint32_t index, const String& delimiter)
{
    // An empty delimiter matches at every position without advancing, so each index would seem to
    // hold an empty field.
    if (delimiter.empty()) return std::nullopt;
    typename String::size_type start = 0;
    for (uint32_t i = 0; i < index; ++i) {
        const auto found = text.find(delimiter, start);
        if (found == String::npos) return std::nullopt;
        // For "a,,b" and index 2, start goes 0, 2, 3 and the field is "b"; index 1 stops at 2,
        // where the next delimiter also stands, giving an empty field.
        start = found + delimiter.size();
    }
    const auto end = text.find(delimiter, start);
    // After a trailing delimiter start equals the text's size, which substr accepts, giving an
    // empty last field.
    return text.substr(start, end == String::npos ? String::npos : end - start);
}

template <typename String>
bool GetField(const String& text, uint32_t index, const String& delimiter, String& field)
{
    auto found = FindField(text, index, delimiter);
    if (!found) return false;
    field = std::move(*found);
    return true;
}

}  // namespace

bool GetFieldA(const std::string& text, uint32_t index, const std::string& delimiter, std::string& field)
{
    return GetField(text, index, delimiter, field);
}

bool GetFieldA(const std::string& text, uint32_t index, char delimiter, std::string& field)
{
    return GetField(text, index, std::string(1, delimiter), field);
}

bool GetFieldW(const std::wstring& text, uint32_t index, const std::wstring& delimiter, std::wstring& field)
{
    return GetField(text, index, delimiter, field);
}

bool GetFieldW(const std::wstring& text, uint32_t index, wchar_t delimiter, std::wstring& field)
{
    return GetField(text, index, std::wstring(1, delimiter), field);
}

std::string GetFieldTextA(const std::string& text, uint32_t index, char delimiter)
{
    // A missing field and an empty one look alike here; GetFieldA tells them apart.
    return FindField(text, index, std::string(1, delimiter)).value_or(std::string());
}

std::wstring GetFieldTextW(const std::wstring& text, uint32_t index, wchar_t delimiter)
{
    return FindField(text, index, std::wstring(1, delimiter)).value_or(std::wstring());
}
