#include "TextCase.h"

#include <algorithm>
#include <cctype>
#include <cwctype>

namespace {

int FoldA(char c)
{
    // Folded as an unsigned byte (tolower is defined only there), then given back its sign: the
    // narrow order puts bytes from 0x80 up before ASCII, and callers' sorted lists rely on it.
    return static_cast<signed char>(std::tolower(static_cast<unsigned char>(c)));
}

std::wint_t FoldW(wchar_t c)
{
    return std::towlower(static_cast<std::wint_t>(c));
}

}  // namespace

std::string ToLowerA(const std::string& text)
{
    std::string result(text);
    for (char& c : result) c = static_cast<char>(FoldA(c));
    return result;
}

std::string ToLowerA(const char* text)
{
    return ToLowerA(std::string(text ? text : ""));
}

std::wstring ToLowerW(const std::wstring& text)
{
    std::wstring result(text);
    for (wchar_t& c : result) c = static_cast<wchar_t>(FoldW(c));
    return result;
}

std::wstring ToLowerW(const wchar_t* text)
{
    return ToLowerW(std::wstring(text ? text : L""));
}

bool NoCaseCharLessA(char a, char b)
{
    return FoldA(a) < FoldA(b);
}

bool NoCaseCharLessW(wchar_t a, wchar_t b)
{
    return FoldW(a) < FoldW(b);
}

bool NoCaseLessA(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), NoCaseCharLessA);
}

bool NoCaseLessW(const std::wstring& a, const std::wstring& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), NoCaseCharLessW);
}

bool NoCaseDiffersW(const std::wstring& a, const std::wstring& b)
{
    return NoCaseLessW(a, b) || NoCaseLessW(b, a);
}
