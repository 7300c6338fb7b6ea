#include "platform/files/private_profile.h"

#include "platform/files/files.h"
#include "platform/files/regular_file.h"
#include "platform/text/codepage.h"
#include "platform/text/utf16.h"

#include <algorithm>
#include <cwctype>
#include <set>

namespace {

std::wstring Trim(const std::wstring& text)
{
    const auto first = text.find_first_not_of(L" \t\r\n\f\v");
    if (first == std::wstring::npos)
        return {};
    const auto last = text.find_last_not_of(L" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

// Names compare character by character without case: one folded form serves as the key.
std::wstring Folded(const std::wstring& name)
{
    std::wstring folded = Trim(name);
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return folded;
}

std::wstring DecodeProfile(const std::string& bytes)
{
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return platform::Utf16ToWide(platform::Utf16LeUnits(std::string_view(bytes).substr(2)));
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return platform::DecodeCodePage(CP_UTF8, bytes.substr(3));
    return platform::DecodeCodePage(CP_ACP, bytes);
}

}  // namespace

namespace platform {

PrivateProfile::PrivateProfile(const std::wstring& file_name)
{
    RegularFileText file = ReadRegularFile(NativePath(EncodeCodePage(CP_ACP, file_name)));
    if (!file.bytes) {
        if (!file.missing)
            m_why = file.why;
        return;
    }
    Parse(DecodeProfile(*file.bytes));
}

PrivateProfile PrivateProfile::FromText(const std::wstring& text)
{
    PrivateProfile profile;
    profile.Parse(text);
    return profile;
}

void PrivateProfile::Parse(const std::wstring& text)
{
    std::set<std::wstring> seen;
    std::map<std::wstring, Value>* keys = nullptr;
    size_t line_number = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        const std::wstring line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++line_number;
        if (line.empty() || line[0] == L';')
            continue;
        if (line[0] == L'[') {
            const auto close = line.find(L']');
            const size_t length = close == std::wstring::npos ? std::wstring::npos : close - 1;
            const std::wstring name = Folded(line.substr(1, length));
            // Only the first section of a name is read.
            keys = seen.insert(name).second ? &m_sections[name] : nullptr;
            continue;
        }
        const auto equals = line.find(L'=');
        if (keys == nullptr || equals == std::wstring::npos)
            continue;
        std::wstring value = Trim(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        keys->emplace(Folded(line.substr(0, equals)), Value{std::move(value), line_number});
    }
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
    for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9'; ++i)
        number = std::min<long long>(number * 10 + (value[i] - L'0'), 0xFFFFFFFFLL);
    return static_cast<UINT>(negative ? -number : number);
}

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
    if (section != nullptr && key != nullptr && file_name != nullptr)
        found = platform::PrivateProfile(file_name).Find(section, key);
    const std::wstring value = found ? found->text : Trim(default_value != nullptr ? default_value : L"");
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
