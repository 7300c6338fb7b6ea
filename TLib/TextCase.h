#pragma once

#include <string>

// Case folding and case-free ordering, character by character through the run-time library's
// tolower/towlower under the current character-type locale. A narrow byte keeps its sign after
// folding, so bytes from 0x80 up order before ASCII in the narrow order.

std::string ToLowerA(const std::string& text);
std::string ToLowerA(const char* text);
std::wstring ToLowerW(const std::wstring& text);
std::wstring ToLowerW(const wchar_t* text);

bool NoCaseCharLessA(char a, char b);
bool NoCaseCharLessW(wchar_t a, wchar_t b);

// Lexicographic order ignoring case; a proper prefix orders first.
bool NoCaseLessA(const std::string& a, const std::string& b);
bool NoCaseLessW(const std::wstring& a, const std::wstring& b);

// True when the texts differ ignoring case.
bool NoCaseDiffersW(const std::wstring& a, const std::wstring& b);
