/*
 * Reads an INI file into a map of sections, each a map of keys, and answers lookups from it. The
 * constructor hands each line to ParseLine, and m_keys carries the current section from one line
 * to the next. Names are folded both when stored and when asked for, so the two sides must go on
 * sharing Folded. The two Windows-style functions build a profile of their own for a lookup, and
 * so read the file again each time.
 */
#include "platform/files/private_profile.h"

#include "platform/files/files.h"
#include "platform/files/text_file_lines.h"
#include "platform/files/path_bytes.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr std::wstring_view kSpace = L" \t\r\n\f\v";
// Characters of a line read beyond a value's limit, for the name before it.
constexpr size_t kNameRoom = 4096;

std::wstring_view Trim(std::wstring_view text)
{
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::wstring_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Names compare character by character without case: one folded form serves as the key.
std::wstring Folded(std::wstring_view name)
{
    std::wstring folded(Trim(name));
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return folded;
}

}  // namespace

namespace platform {

// Near npos the sum of the limit and kNameRoom would wrap to a small number, so such a limit
// leaves lines unlimited.
PrivateProfile::PrivateProfile(const std::wstring& file_name, size_t value_limit) : m_valueLimit(value_limit)
{
    // Of a longer line only the first part is read: room for its name and the value kept.
    const size_t line_limit =
        value_limit >= std::wstring::npos - kNameRoom ? std::wstring::npos : value_limit + kNameRoom;
    const TextFileRead file = ReadLineFile(NativePath(PathBytes(file_name)),
                                           {TextFileEncoding::kMarkedOrAnsi, line_limit, {}},
                                           [this](const TextLine& line) { return ParseLine(line); });
    // The pointer leads into m_sections and must not outlive the parse: the map may be cleared
    // next, or the profile copied.
    m_keys = nullptr;
    if (!file.read) {
        // What a read cut short left behind is not the file.
        m_sections.clear();
        if (!file.missing)
            m_why = file.why;
    }
}

LineUse PrivateProfile::ParseLine(const TextLine& raw)
{
    const std::wstring_view line = Trim(raw.text);
    if (line.empty() || line[0] == L';')
        return LineUse::Skipped();
    if (line[0] == L'[') {
        const auto close = line.find(L']');
        // The name starts after the '[': "[ab]" closes at 3, which gives 2 characters. Without a
        // ']' the rest of the line is the name.
        const size_t length = close == std::wstring_view::npos ? std::wstring_view::npos : close - 1;
        // Only the first section of a name is read.
        const auto [section, fresh] = m_sections.try_emplace(Folded(line.substr(1, length)));
        // Inserting into a std::map moves no element, so the pointer holds while later sections
        // are added.
        m_keys = fresh ? &section->second : nullptr;
        return LineUse::Used();
    }
    const auto equals = line.find(L'=');
    if (equals == std::wstring_view::npos)
        return LineUse::Bad("neither a [section] nor a name=value");
    // Reached before the first section or in a repeated one. A line without '=' is reported even
    // there, since that test comes first.
    if (m_keys == nullptr)
        return LineUse::Skipped();
    std::wstring_view value = Trim(line.substr(equals + 1));
    // The size test keeps a single quote character from counting as both ends. White space inside
    // the quotes stays, as the trimming is already done.
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // When the reader cut the line, the value's end was not seen, so it counts as cut however
    // short it is.
    const bool cut = raw.cut || value.size() > m_valueLimit;
    m_keys->emplace(Folded(line.substr(0, equals)), Value{std::wstring(value.substr(0, m_valueLimit)), raw.number, cut});
    return LineUse::Used();
}

std::optional<PrivateProfile::Value> PrivateProfile::Find(const std::wstring& section, const std::wstring& key) const
{
    const auto found_section = m_sections.find(Folded(section));
    if (found_section == m_sections.end())
        return std::nullopt;
    const auto found_key = found_section->second.find(Folded(key));
    if (found_key == found_section->second.end())
        return std::nullopt;
    return found_key->second;
}

UINT PrivateProfile::Number(const std::wstring& value)
{
    size_t i = 0;
    const bool negative = !value.empty() && value[0] == L'-';
    if (negative)
        i = 1;
    long long number = 0;
    // Capping at every step keeps the product within long long however many digits follow:
    // 99999999999 ends as 0xFFFFFFFF. "12px" stops at 12.
    for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9'; ++i)
        number = std::min<long long>(number * 10 + (value[i] - L'0'), 0xFFFFFFFFLL);
    // "-1" wraps to 0xFFFFFFFF.
    return static_cast<UINT>(negative ? -number : number);
}

// The order is the map's, sorted by folded name, not the file's.
std::vector<std::wstring> PrivateProfile::Sections() const
{
    std::vector<std::wstring> names;
    for (const auto& section : m_sections)
        names.push_back(section.first);
    return names;
}

}  // namespace platform

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer, DWORD size,
                               LPCWSTR file_name)
{
    if (buffer == nullptr || size == 0)
        return 0;
    std::optional<platform::PrivateProfile::Value> found;
    // size is at least 1 here, so size - 1 cannot wrap.
    if (section != nullptr && key != nullptr && file_name != nullptr)
        found = platform::PrivateProfile(file_name, size - 1).Find(section, key);
    // The default is trimmed but, unlike a value from the file, keeps its quotes.
    const std::wstring value = found ? found->text : std::wstring(Trim(default_value != nullptr ? default_value : L""));
    const size_t count = std::min<size_t>(value.size(), size - 1);
    std::copy_n(value.begin(), count, buffer);
    buffer[count] = L'\0';
    return static_cast<DWORD>(count);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT default_value, LPCWSTR file_name)
{
    std::optional<platform::PrivateProfile::Value> found;
    if (section != nullptr && key != nullptr && file_name != nullptr)
        found = platform::PrivateProfile(file_name).Find(section, key);
    return found ? platform::PrivateProfile::Number(found->text) : static_cast<UINT>(default_value);
}
