/*
 * Converts between UTF-8 and wide text through the platform's code page functions, and lower-cases
 * ASCII.
 */
#include "TextFunctions.h"

#include "platform/text/codepage.h"

#include <cstring>
#include <cwchar>

namespace ServerConn {

std::wstring Utf8ToWideString(const std::string& bytes)
{
    std::wstring text = platform::DecodeCodePage(CP_UTF8, bytes);
    // Cuts the string at its first zero character, so that size() agrees with what C string
    // functions see.
    text.resize(std::wcslen(text.c_str()));
    return text;
}

std::string WideToUtf8String(const std::wstring& text)
{
    std::string bytes = platform::EncodeCodePage(CP_UTF8, text);
    bytes.resize(std::strlen(bytes.c_str()));
    return bytes;
}

std::string LowerCaseString(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace ServerConn
