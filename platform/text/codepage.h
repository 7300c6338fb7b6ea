#pragma once
// Code-page conversions with the Win32 contract: lengths in characters of the source
// (-1 = up to and including the terminating null), a zero-sized target asks for the size,
// a target that is too small fails with ERROR_INSUFFICIENT_BUFFER.
//
// Wide text is wchar_t, 32 bits here: one unit per Unicode code point.
// CP_ACP is the code set of the user's locale as the environment names it (UTF-8 on a normal
// system), read once without touching the process locale. CP_UTF8 is converted here; every
// other numbered code page (936, 950, 932, 949, 1250-1258...) goes through iconv.
// Embedded null characters are converted like any other. Invalid input never fails a
// conversion: a malformed multi-byte sequence becomes U+FFFD, and a character that the target
// code page lacks becomes the default character ('?' unless the caller gives one; for
// UTF-8 targets an unencodable unit becomes U+FFFD). Flags are accepted and ignored.

#include "platform/core/win32_types.h"

#include <string>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x1;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH source, int source_length, LPWSTR target,
                        int target_length);
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH source, int source_length, LPSTR target,
                        int target_length, LPCCH default_char, LPBOOL used_default_char);

// The numbered Windows code page that CP_ACP stands for (65001 on a UTF-8 system).
UINT GetACP();

namespace platform {

// Whole-string forms of the two conversions, with the same replacement rules; an unknown
// code page gives an empty result.
std::wstring DecodeCodePage(UINT code_page, const std::string& bytes);
std::string EncodeCodePage(UINT code_page, const std::wstring& text);

// Tests: makes CP_ACP stand for this code set (as a locale names it, "GBK"), as on a machine
// whose locale uses it; empty returns to the environment's.
void SetAnsiCodeSetForTests(const std::string& code_set);

}  // namespace platform
