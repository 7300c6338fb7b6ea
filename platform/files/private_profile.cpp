#include "platform/files/private_profile.h"

#include "platform/files/files.h"
#include "platform/text/codepage.h"
#include "platform/text/utf16.h"

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace {

std::wstring Trim(const std::wstring& text)
{
    const auto first = text.find_first_not_of(L" \t\r\n\f\v");
    if (first == std::wstring::npos)
        return {};
    const auto last = text.find_last_not_of(L" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

bool SameName(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
           });
}

std::wstring ReadWholeText(LPCWSTR file_name)
{
    if (file_name == nullptr)
        return {};
    std::ifstream file(platform::NativePath(platform::EncodeCodePage(CP_ACP, file_name)), std::ios::binary);
    if (!file)
        return {};
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return platform::Utf16ToWide(platform::Utf16LeUnits(std::string_view(bytes).substr(2)));
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return platform::DecodeCodePage(CP_UTF8, bytes.substr(3));
    return platform::DecodeCodePage(CP_ACP, bytes);
}

std::optional<std::wstring> FindValue(LPCWSTR section, LPCWSTR key, LPCWSTR file_name)
{
    if (section == nullptr || key == nullptr)
        return std::nullopt;
    const std::wstring wanted_section = Trim(section);
    const std::wstring wanted_key = Trim(key);
    std::wistringstream lines(ReadWholeText(file_name));
    bool inside = false;
    bool section_seen = false;
    for (std::wstring line; std::getline(lines, line);) {
        const std::wstring text = Trim(line);
        if (text.empty() || text[0] == L';')
            continue;
        if (text[0] == L'[') {
            const auto close = text.find(L']');
            const std::wstring name = Trim(text.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
            // Only the first section of a name is read.
            if (inside)
                return std::nullopt;
            inside = !section_seen && SameName(name, wanted_section);
            section_seen = section_seen || inside;
            continue;
        }
        if (!inside)
            continue;
        const auto equals = text.find(L'=');
        if (equals == std::wstring::npos || !SameName(Trim(text.substr(0, equals)), wanted_key))
            continue;
        std::wstring value = Trim(text.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer, DWORD size,
                               LPCWSTR file_name)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const std::optional<std::wstring> found = FindValue(section, key, file_name);
    const std::wstring value = found ? *found : Trim(default_value != nullptr ? default_value : L"");
    const size_t count = std::min<size_t>(value.size(), size - 1);
    std::copy_n(value.begin(), count, buffer);
    buffer[count] = L'\0';
    return static_cast<DWORD>(count);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT default_value, LPCWSTR file_name)
{
    const std::optional<std::wstring> found = FindValue(section, key, file_name);
    if (!found)
        return static_cast<UINT>(default_value);
    const std::wstring& value = *found;
    size_t i = 0;
    const bool negative = !value.empty() && value[0] == L'-';
    if (negative)
        i = 1;
    long long number = 0;
    for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9'; ++i)
        number = std::min<long long>(number * 10 + (value[i] - L'0'), 0xFFFFFFFFLL);
    return static_cast<UINT>(negative ? -number : number);
}
