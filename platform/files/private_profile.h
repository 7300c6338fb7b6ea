#pragma once
// Reading the Windows private-profile (INI) files that ship beside the program, with the
// wide functions' rules: section and key names compare without case and with the white space
// around them dropped, the first section and the first key of a name count, a value loses
// the white space around it and one pair of enclosing quotes, and at most size - 1
// characters of it are returned. A file that begins with a UTF-16LE byte-order mark is
// UTF-16; one with a UTF-8 mark is UTF-8; any other is in the CP_ACP code set. Lines starting
// with ';' are comments. Nothing here writes.

#include "platform/core/win32_types.h"

#include <string>

// Copies the value (or the default, when the file, the section or the key is missing) into
// the buffer, cut to size - 1 characters and terminated; returns the characters copied.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR buffer, DWORD size,
                               LPCWSTR file_name);
// The value's leading decimal number (an optional '-' first); the default when the key is
// missing, 0 when the value does not begin with a digit.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT default_value, LPCWSTR file_name);
