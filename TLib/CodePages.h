#pragma once

// Moving text between the program's three forms: wide strings (one unit per code point), narrow
// strings in the system's ANSI code page (CP_ACP: narrow platform calls and the server manager's
// strings; a file path is UTF-8 whatever the locale, platform/files/path_bytes.h) and narrow
// UTF-8 (every free text of the NVR protocol). A null C string reads as the empty text. Nothing
// reports a conversion error: invalid input and characters the target lacks are replaced as the
// platform's converters do, and a conversion the platform refuses gives the empty text.

#include "platform/text/codepage.h"

#include <string>

// ANSI <-> wide by argument type. The C-string overloads, and the overloads that convert a string
// object, stop at the first null; the copying overloads keep the text as it is.
std::string ToString(const char* text);
std::string ToString(const wchar_t* text);
std::string ToString(const std::string& text);
std::string ToString(const std::wstring& text);
std::wstring ToWString(const char* text);
std::wstring ToWString(const wchar_t* text);
std::wstring ToWString(const std::string& text);
std::wstring ToWString(const std::wstring& text);

// Whole-string converters: every unit of the string's length is converted, embedded nulls included;
// the C-string overloads take the text up to its null.
std::wstring MultiByteToWide(const std::string& text, UINT codePage);
std::wstring MultiByteToWide(const char* text, UINT codePage);
std::string WideToMultiByte(const std::wstring& text, UINT codePage);
std::string WideToMultiByte(const wchar_t* text, UINT codePage);

std::wstring AnsiToWide(const std::string& text);
std::wstring AnsiToWide(const char* text);
std::string WideToAnsi(const std::wstring& text);
std::string WideToAnsi(const wchar_t* text);
std::wstring Utf8ToWide(const std::string& text);
std::wstring Utf8ToWide(const char* text);
std::string WideToUtf8(const std::wstring& text);
std::string WideToUtf8(const wchar_t* text);

// Narrow to narrow, through a wide string.
std::string MultiByteToAnsi(const std::string& text, UINT codePage);
std::string MultiByteToAnsi(const char* text, UINT codePage);
std::string AnsiToMultiByte(const std::string& text, UINT codePage);
std::string AnsiToMultiByte(const char* text, UINT codePage);
std::string Utf8ToAnsi(const std::string& text);
std::string Utf8ToAnsi(const char* text);
std::string AnsiToUtf8(const std::string& text);
std::string AnsiToUtf8(const char* text);

// The length of the text in UTF-16 units (a code point above U+FFFF counts two): the measure of
// every length limit that the NVR and the operator's edit fields share.
size_t Utf16Length(const std::wstring& text);
