/*
 * Converts text between code pages, with wide strings as the common middle form. Two functions do
 * the real work, MultiByteToWide and WideToMultiByte for string objects; the other converting
 * functions choose a code page, guard against a null pointer or chain the two. Text that is empty
 * or refused comes out empty, so a chain needs no checks between its steps.
 */
#include "CodePages.h"

#include <climits>
#include <vector>

namespace {

// The converters take int lengths; a longer text is refused as the platform would refuse it.
bool FitsInt(std::size_t n) { return n <= static_cast<std::size_t>(INT_MAX); }

// Building a string object from a null pointer is undefined, so C strings pass through here first.
const char* OrEmpty(const char* text) { return text ? text : ""; }
const wchar_t* OrEmpty(const wchar_t* text) { return text ? text : L""; }

}  // namespace

std::wstring MultiByteToWide(const std::string& text, UINT codePage)
{
    // The platform call treats a length of 0 as an error, so empty text is answered before it.
    if (text.empty() || !FitsInt(text.size())) return {};
    const int length = static_cast<int>(text.size());
    // A null buffer of size 0 asks for the needed length only. Because the length is passed
    // explicitly, embedded nulls are converted and no terminator is counted.
    const int needed = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(needed) + 1, L'\0');
    const int written = MultiByteToWideChar(codePage, 0, text.data(), length, buffer.data(), needed);
    // The result takes its length from the second call, so the buffer's spare element stays out of
    // it.
    return written > 0 ? std::wstring(buffer.data(), static_cast<std::size_t>(written)) : std::wstring();
}

// Measured before it converts, so the buffer is as large as the target code page needs (UTF-8
// takes up to four bytes for one character); nothing is ever cut.
std::string WideToMultiByte(const std::wstring& text, UINT codePage)
{
    if (text.empty() || !FitsInt(text.size())) return {};
    const int length = static_cast<int>(text.size());
    // The two closing nulls choose the platform's default replacement character and ask for no
    // report of its use; with CP_UTF8 both have to be null.
    const int needed = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1, '\0');
    const int written = WideCharToMultiByte(codePage, 0, text.data(), length, buffer.data(), needed, nullptr, nullptr);
    return written > 0 ? std::string(buffer.data(), static_cast<std::size_t>(written)) : std::string();
}

std::wstring MultiByteToWide(const char* text, UINT codePage) { return MultiByteToWide(std::string(OrEmpty(text)), codePage); }
std::string WideToMultiByte(const wchar_t* text, UINT codePage) { return WideToMultiByte(std::wstring(OrEmpty(text)), codePage); }

std::string ToString(const char* text) { return OrEmpty(text); }
std::string ToString(const wchar_t* text) { return WideToMultiByte(text, CP_ACP); }
std::string ToString(const std::string& text) { return text; }
// Going through c_str cuts the text at its first null: a wide "ab", null, "cd" gives "ab", where
// WideToAnsi on the same object converts all five units.
std::string ToString(const std::wstring& text) { return ToString(text.c_str()); }
std::wstring ToWString(const char* text) { return MultiByteToWide(text, CP_ACP); }
std::wstring ToWString(const wchar_t* text) { return OrEmpty(text); }
std::wstring ToWString(const std::string& text) { return ToWString(text.c_str()); }
std::wstring ToWString(const std::wstring& text) { return text; }

std::wstring AnsiToWide(const std::string& text) { return MultiByteToWide(text, CP_ACP); }
std::wstring AnsiToWide(const char* text) { return MultiByteToWide(text, CP_ACP); }
std::string WideToAnsi(const std::wstring& text) { return WideToMultiByte(text, CP_ACP); }
std::string WideToAnsi(const wchar_t* text) { return WideToMultiByte(text, CP_ACP); }
std::wstring Utf8ToWide(const std::string& text) { return MultiByteToWide(text, CP_UTF8); }
std::wstring Utf8ToWide(const char* text) { return MultiByteToWide(text, CP_UTF8); }
std::string WideToUtf8(const std::wstring& text) { return WideToMultiByte(text, CP_UTF8); }
std::string WideToUtf8(const wchar_t* text) { return WideToMultiByte(text, CP_UTF8); }

// Characters survive only if the ANSI code page has them too, since the second step replaces what
// it lacks. If the first step is refused, the second receives empty text and returns it.
std::string MultiByteToAnsi(const std::string& text, UINT codePage) { return WideToAnsi(MultiByteToWide(text, codePage)); }
std::string MultiByteToAnsi(const char* text, UINT codePage) { return WideToAnsi(MultiByteToWide(text, codePage)); }
std::string AnsiToMultiByte(const std::string& text, UINT codePage) { return WideToMultiByte(AnsiToWide(text), codePage); }
std::string AnsiToMultiByte(const char* text, UINT codePage) { return WideToMultiByte(AnsiToWide(text), codePage); }
std::string Utf8ToAnsi(const std::string& text) { return WideToAnsi(Utf8ToWide(text)); }
std::string Utf8ToAnsi(const char* text) { return WideToAnsi(Utf8ToWide(text)); }
std::string AnsiToUtf8(const std::string& text) { return WideToUtf8(AnsiToWide(text)); }
std::string AnsiToUtf8(const char* text) { return WideToUtf8(AnsiToWide(text)); }

// "a" followed by U+1F600 counts three: one unit for the letter and two for the surrogate pair
// that UTF-16 needs above U+FFFF. It measures without converting, so nothing is allocated.
size_t Utf16Length(const std::wstring& text)
{
    size_t units = 0;
    for (const wchar_t c : text)
        units += static_cast<uint32_t>(c) > 0xFFFF ? 2 : 1;
    return units;
}
