/*
 * Converts between bytes and wide text through the Win32 calls, comparing tables of inputs with
 * exact results, then checks the buffer and error rules and the code page taken from the locale.
 * ToWide and ToBytes call twice, first to measure and then to fill, and expect both counts to
 * agree. The tables rely on a wchar_t that holds a whole code point, and the CP_ACP cases on a
 * process running under a UTF-8 locale.
 */
#include "platform/text/codepage.h"
#include "platform/core/last_error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length is passed explicitly, so embedded nulls are converted like other characters and no
// terminator is counted: the five bytes D6 D0 00 CE C4 give three wide characters. A failed
// measurement gives 0 and hence an empty string, which the caller's comparison with its expected
// text catches.
std::wstring ToWide(UINT cp, const std::string& bytes)
{
    const int n = MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    EXPECT_EQ(MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n), n);
    return out;
}

// The flag pointer goes to both calls. It must be null for UTF-8, which refuses one.
std::string ToBytes(UINT cp, const std::wstring& text, BOOL* used_default = nullptr)
{
    const int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      used_default);
    std::string out(static_cast<size_t>(n), '\0');
    EXPECT_EQ(WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                                  used_default),
              n);
    return out;
}

using namespace std::string_literals;

struct DecodeCase {
    const char* what;
    UINT code_page;
    std::string bytes;
    std::wstring text;
};

TEST(CodePage, DecodesWithEmbeddedNullsAndReplacesInvalidInput)
{
    // A sequence that is merely cut short becomes one U+FFFD, as E4 B8 does. Where the second byte
    // cannot follow the first, as A0 after ED or 90 after F4, each byte is replaced by itself,
    // hence three and four marks. The literal "A\xFF" "B" is split because B would otherwise be
    // read as part of the hex escape, and the s suffix keeps what follows a null. In the last row
    // the two-byte sequence fills bytes 16 and 17, so it straddles a block of sixteen.
    const DecodeCase cases[] = {
        {"UTF-8 with an embedded null", CP_UTF8, "a\0\xC3\xA9"s, L"a\0\u00E9"s},
        {"UTF-8 four-byte sequence", CP_UTF8, "\xF0\x9F\x98\x80", L"\U0001F600"},
        {"CP936", 936, "\xD6\xD0\xCE\xC4", L"中文"},
        {"CP936 with an embedded null", 936, "\xD6\xD0\0\xCE\xC4"s, L"中\0文"s},
        {"CP1252 euro sign", 1252, "\x80", L"\u20AC"},
        {"CP_ACP is UTF-8 under C.UTF-8", CP_ACP, "\xE4\xB8\xAD", L"中"},
        {"invalid byte", CP_UTF8, "A\xFF" "B", L"A\uFFFDB"},
        {"truncated sequence at the end", CP_UTF8, "A\xE4\xB8", L"A\uFFFD"},
        {"truncated sequence before ASCII", CP_UTF8, "\xE4\xB8" "A", L"\uFFFDA"},
        {"overlong form", CP_UTF8, "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"encoded surrogate", CP_UTF8, "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", CP_UTF8, "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"CP936 lead byte without its trail", 936, "A\xD6", L"A\uFFFD"},
        {"long ASCII runs around a sequence and an invalid byte", CP_UTF8,
         std::string(20, 'a') + "\xE4\xB8\xAD" + std::string(13, 'b') + "\xFF" + std::string(17, 'c'),
         std::wstring(20, L'a') + L"\u4E2D" + std::wstring(13, L'b') + L"\uFFFD" + std::wstring(17, L'c')},
        {"a sequence across sixteen bytes", CP_UTF8, std::string(15, 'a') + "\xC3\xA9" + std::string(16, 'b'),
         std::wstring(15, L'a') + L"\u00E9" + std::wstring(16, L'b')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToWide(c.code_page, c.bytes), c.text) << c.what;
}

struct EncodeCase {
    const char* what;
    UINT code_page;
    std::wstring text;
    std::string bytes;
    // Compared only for code pages other than UTF-8.
    BOOL used_default;
};

TEST(CodePage, EncodesWithEmbeddedNullsAndReplacesWhatTheTargetLacks)
{
    // What UTF-8 cannot encode becomes EF BF BD, the encoding of U+FFFD; the other code pages put
    // a question mark and raise the flag.
    const EncodeCase cases[] = {
        {"UTF-8 with an embedded null", CP_UTF8, L"a\0\u00E9"s, "a\0\xC3\xA9"s, FALSE},
        {"UTF-8 four-byte sequence", CP_UTF8, L"\U0001F600", "\xF0\x9F\x98\x80", FALSE},
        {"UTF-8 of a lone surrogate", CP_UTF8, std::wstring(1, wchar_t(0xD800)), "\xEF\xBF\xBD", FALSE},
        {"UTF-8 of a value above U+10FFFF", CP_UTF8, std::wstring(1, wchar_t(0x110000)), "\xEF\xBF\xBD", FALSE},
        {"CP936", 936, L"中文", "\xD6\xD0\xCE\xC4", FALSE},
        {"CP936 with an embedded null", 936, L"中\0文"s, "\xD6\xD0\0\xCE\xC4"s, FALSE},
        {"CP936 lacks a Thai letter", 936, L"a\u0E01b", "a?b", TRUE},
        {"CP1252 lacks CJK", 1252, L"中", "?", TRUE},
    };
    for (const auto& c : cases) {
        // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the comparison.
        BOOL used = 2;
        const bool utf8 = c.code_page == CP_UTF8;
        EXPECT_EQ(ToBytes(c.code_page, c.text, utf8 ? nullptr : &used), c.bytes) << c.what;
        if (!utf8) {
            EXPECT_EQ(used, c.used_default) << c.what;
        }
    }
}

TEST(CodePage, KeepsTheWin32BufferContract)
{
    wchar_t wide[8] = {};
    // -1 converts the terminating null too.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, wide, 8), 3);
    EXPECT_EQ(std::wstring(wide), L"ab");

    // Cleared before each failing call, so the code read afterwards must come from that call and
    // not from an earlier one.
    SetLastError(0);
    // Too small a buffer gives 0, not the number of characters that would have fitted.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcdef", 6, wide, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    char narrow[4] = {};
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"中", 1, narrow, 2, nullptr, nullptr), 0) << "3 bytes needed";
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    SetLastError(0);
    // A length of zero is an error, not an empty conversion.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", 0, wide, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(1, 0, "ab", 2, wide, 8), 0) << "no such code page";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    BOOL used = FALSE;
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", 1, narrow, 4, nullptr, &used), 0)
        << "UTF-8 has no default character";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // The caller's own default character takes the place of the question mark, and the result is
    // its one byte.
    EXPECT_EQ(WideCharToMultiByte(1252, 0, L"中", 1, narrow, 4, "#", &used), 1);
    EXPECT_EQ(narrow[0], '#');
}

TEST(CodePage, AnsiCodePageFollowsTheEnvironmentLocale)
{
    // These hold only while the environment's locale is a UTF-8 one, since CP_ACP is resolved from
    // it.
    EXPECT_EQ(GetACP(), CP_UTF8);
    EXPECT_EQ(platform::EncodeCodePage(CP_ACP, L"é"), "\xC3\xA9");
    EXPECT_EQ(platform::DecodeCodePage(CP_ACP, "\xC3\xA9"), L"é");
}

}  // namespace
