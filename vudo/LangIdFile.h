#pragma once

#include <cstdio>

// The language choice file: exactly "LANGID=" and the id in decimal.

// Reads an open binary stream; false when it is too short, unreadable or has no "LANGID=".
bool ReadLangIdFile(std::FILE* file, int* language_id);
// Writes the content to an open binary stream and flushes it.
bool WriteLangIdFile(std::FILE* file, unsigned language_id);

bool ReadLangIdFileA(const char* path, int* language_id);
bool ReadLangIdFileW(const wchar_t* path, int* language_id);
// A failed write leaves the earlier choice in place: the new content goes to a file beside
// it, which then replaces it. On failure errno tells why.
bool WriteLangIdFileA(const char* path, unsigned language_id);
bool WriteLangIdFileW(const wchar_t* path, unsigned language_id);
