/*
 * Converts text between numbered Windows code pages and wchar_t, in the Win32 calling form and as
 * whole strings. CodeSetOf turns the number into a code set name; Decode and Encode then choose
 * between the built-in UTF-8 routines and an IconvCodec and return nullopt if there is no such
 * conversion. The Win32 functions check arguments first, convert the whole input, and leave the
 * size rules to Deliver. CP_ACP and GetACP both start from AcpCodeSet, which is the environment's
 * code set unless an override is set.
 */
#include "platform/text/codepage.h"

#include "platform/text/iconv_codec.h"
#include "platform/core/last_error.h"
#include "platform/text/utf8.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

namespace {

// The environment's code set, read without changing the process locale.
std::string EnvironmentCodeSet()
{
    // Fails when the environment names a locale that is not installed; UTF-8 is assumed then.
    locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc)
        return "UTF-8";
    // Copied into a string before freelocale, since the returned text belongs to the locale
    // object.
    std::string name = nl_langinfo_l(CODESET, loc);
    freelocale(loc);
    // The tables and IsUtf8Name compare exact upper-case names, so "utf-8" has to become "UTF-8".
    // The unsigned char parameter matters because toupper is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name;
}

bool IsUtf8Name(const std::string& name)
{
    return name == "UTF-8" || name == "UTF8";
}

std::string& AcpCodeSetOverride()
{
    static std::string code_set;
    return code_set;
}

// The environment is read on the first call and kept, so later changes to it have no effect; the
// override is looked at on each call.
const std::string& AcpCodeSet()
{
    static const std::string code_set = EnvironmentCodeSet();
    const std::string& override_set = AcpCodeSetOverride();
    return override_set.empty() ? code_set : override_set;
}

struct NamedCodePage {
    UINT number;
    const char* code_set;
};

// Code pages whose iconv name is not simply "CP" followed by the number.
constexpr NamedCodePage kNamedCodePages[] = {
    {20127, "ASCII"},       {20866, "KOI8-R"},      {21866, "KOI8-U"},      {20932, "EUC-JP"},
    {51949, "EUC-KR"},      {54936, "GB18030"},     {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},  {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},  {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"},
};

// Code sets a locale may name and the Windows code page that answers for them.
constexpr NamedCodePage kLocaleCodeSets[] = {
    {65001, "UTF-8"}, {936, "GBK"},  {936, "GB2312"}, {54936, "GB18030"}, {950, "BIG5"},
    {950, "BIG5-HKSCS"}, {932, "SHIFT_JIS"}, {20932, "EUC-JP"}, {949, "EUC-KR"},
    {20127, "ANSI_X3.4-1968"}, {20866, "KOI8-R"}, {21866, "KOI8-U"},
};

// "UTF-8" for the code points handled here, otherwise the iconv name; nullopt when the
// number names no code page.
std::optional<std::string> CodeSetOf(UINT code_page)
{
    // The order matters. CP_ACP is 0 and CP_UTF8 is 65001, both outside the range accepted below,
    // and the table must come before the general rule: 28605 gives "ISO-8859-15", not "CP28605".
    // 936 is not in the table and becomes "CP936".
    if (code_page == CP_ACP)
        return AcpCodeSet();
    if (code_page == CP_UTF8)
        return std::string("UTF-8");
    for (const auto& entry : kNamedCodePages)
        if (entry.number == code_page)
            return std::string(entry.code_set);
    // A number within the range may still be unknown to iconv; that shows later, when the codec
    // cannot open the conversion.
    if (code_page < 37 || code_page > 65000)
        return std::nullopt;
    return "CP" + std::to_string(code_page);
}

std::optional<std::wstring> Decode(UINT code_page, std::string_view bytes)
{
    const auto code_set = CodeSetOf(code_page);
    if (!code_set)
        return std::nullopt;
    if (IsUtf8Name(*code_set)) {
        std::wstring out;
        platform::detail::AppendUtf8Decoded(bytes, out);
        return out;
    }
    return platform::detail::IconvCodec(*code_set).Decode(bytes);
}

// The UTF-8 branch does not touch used_default, so a caller that reads it must set it beforehand.
std::optional<std::string> Encode(UINT code_page, std::wstring_view text, char default_char, bool* used_default)
{
    const auto code_set = CodeSetOf(code_page);
    if (!code_set)
        return std::nullopt;
    if (IsUtf8Name(*code_set)) {
        std::string out;
        platform::detail::AppendUtf8Encoded(text, out);
        return out;
    }
    return platform::detail::IconvCodec(*code_set).Encode(text, default_char, used_default);
}

// Copies a converted result out under the Win32 size rules; returns the count or 0.
template <typename Char>
int Deliver(const std::basic_string<Char>& result, Char* target, int target_length)
{
    if (result.size() > static_cast<size_t>(INT32_MAX)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // For a result of 4 characters, a target length of 0 returns 4, a length of 3 fails with
    // nothing written, and 4 or more copies all 4. No terminator is added; there is one only if
    // the source length included it.
    const int needed = static_cast<int>(result.size());
    if (target_length == 0)
        return needed;
    if (!target || target_length < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(result.begin(), result.end(), target);
    return needed;
}

bool ValidArguments(const void* source, int source_length, int target_length)
{
    if (!source || source_length == 0 || source_length < -1 || target_length < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// Source length in characters: -1 takes the text and its terminating null.
template <typename Char>
size_t SourceLength(const Char* source, int length)
{
    // "ab" with -1 gives 3, so the null is converted and counted too. An explicit length is taken
    // as it is, without looking for a null.
    return length == -1 ? std::char_traits<Char>::length(source) + 1 : static_cast<size_t>(length);
}

}  // namespace

int MultiByteToWideChar(UINT code_page, DWORD /*flags*/, LPCCH source, int source_length, LPWSTR target,
                        int target_length)
{
    if (!ValidArguments(source, source_length, target_length))
        return 0;
    // The whole text is converted even when only the size is asked for, so the size query and the
    // call that follows agree.
    const auto result = Decode(code_page, std::string_view(source, SourceLength(source, source_length)));
    if (!result) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Deliver(*result, target, target_length);
}

int WideCharToMultiByte(UINT code_page, DWORD /*flags*/, LPCWCH source, int source_length, LPSTR target,
                        int target_length, LPCCH default_char, LPBOOL used_default_char)
{
    if (!ValidArguments(source, source_length, target_length))
        return 0;
    const size_t n = SourceLength(source, source_length);
    const auto code_set = CodeSetOf(code_page);
    // As on Windows, UTF-8 has no default character to report.
    if (code_set && IsUtf8Name(*code_set) && (default_char || used_default_char)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Tracked in a local because the caller's pointer may be null.
    bool used = false;
    const auto result = Encode(code_page, std::wstring_view(source, n), default_char ? *default_char : '?', &used);
    if (!result) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Set before Deliver, so the caller gets the answer on a size query or with a target that is
    // too small as well.
    if (used_default_char)
        *used_default_char = used ? TRUE : FALSE;
    return Deliver(*result, target, target_length);
}

UINT GetACP()
{
    const std::string& code_set = AcpCodeSet();
    // Several names may share a number: "GBK" and "GB2312" both give 936.
    for (const auto& entry : kLocaleCodeSets)
        if (code_set == entry.code_set)
            return entry.number;
    // "CP1251" gives 1251.
    if (code_set.rfind("CP", 0) == 0)
        return static_cast<UINT>(std::strtoul(code_set.c_str() + 2, nullptr, 10));
    // The part number is added to 28590, so "ISO-8859-15" gives 28605, the number kNamedCodePages
    // lists for it.
    if (code_set.rfind("ISO-8859-", 0) == 0)
        return 28590 + static_cast<UINT>(std::strtoul(code_set.c_str() + 9, nullptr, 10));
    // Any other name is reported as ASCII.
    return 20127;
}

namespace platform {

void SetAnsiCodeSetForTests(const std::string& code_set)
{
    // Stored without upper-casing, so the name must be given in upper case: "gbk" would match no
    // table entry.
    AcpCodeSetOverride() = code_set;
}

std::wstring DecodeCodePage(UINT code_page, const std::string& bytes)
{
    // Takes all the bytes, embedded nulls included, and adds no terminator. Unlike the Win32
    // forms, it does not call SetLastError.
    return Decode(code_page, bytes).value_or(std::wstring());
}

std::string EncodeCodePage(UINT code_page, const std::wstring& text)
{
    return Encode(code_page, text, '?', nullptr).value_or(std::string());
}

}  // namespace platform
