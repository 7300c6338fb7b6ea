#include "CodePages.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(CodePages, Utf8AndWide)
{
    const struct { std::string utf8; std::wstring wide; } cases[] = {
        {"\xC3\xA9", L"\u00E9"},
        {"abc", L"abc"},
        {"\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
        {"a\0b"s, L"a\0b"s},  // embedded nulls are converted like any character
        {"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
        EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.utf8;
    }
    EXPECT_EQ(Utf8ToWide("x\xC3"), L"x\uFFFD");  // invalid input is replaced, not reported
}

TEST(CodePages, StringOverloadsStopAtFirstNull)
{
    EXPECT_EQ(ToString(L"ab\0cd"s), "ab");
    EXPECT_EQ(ToWString("ab\0cd"s), L"ab");
    EXPECT_EQ(ToString("ab\0cd"s), "ab\0cd"s);     // narrow to narrow is a copy
    EXPECT_EQ(ToWString(L"ab\0cd"s), L"ab\0cd"s);  // wide to wide likewise
    EXPECT_EQ(MultiByteToWide("ab\0cd"s, CP_UTF8), L"ab\0cd"s);
    EXPECT_EQ(WideToMultiByte(L"ab\0cd"s, CP_UTF8), "ab\0cd"s);
}

TEST(CodePages, NullPointersAreEmpty)
{
    const char* narrow = nullptr;
    const wchar_t* wide = nullptr;
    EXPECT_EQ(ToString(narrow), "");
    EXPECT_EQ(ToString(wide), "");
    EXPECT_EQ(ToWString(narrow), L"");
    EXPECT_EQ(ToWString(wide), L"");
    EXPECT_EQ(Utf8ToWide(narrow), L"");
    EXPECT_EQ(WideToAnsi(wide), "");
    EXPECT_EQ(AnsiToUtf8(narrow), "");
}

// The ANSI code page is UTF-8 here: a CJK character takes three bytes and one beyond the basic
// plane four, more than two bytes per character, and nothing may be cut.
TEST(CodePages, AnsiConversionIsNeverCut)
{
    const std::wstring text = L"\u6444\u50CF\u673A\u540D\u79F0\U0001F600";
    const std::string utf8 = "\xE6\x91\x84\xE5\x83\x8F\xE6\x9C\xBA\xE5\x90\x8D\xE7\xA7\xB0\xF0\x9F\x98\x80";
    EXPECT_EQ(ToString(text), utf8);
    EXPECT_EQ(ToString(text.c_str()), utf8);
    EXPECT_EQ(WideToAnsi(text), utf8);
    EXPECT_EQ(ToWString(utf8), text);
    EXPECT_EQ(AnsiToWide(utf8.c_str()), text);
}

TEST(CodePages, NumberedCodePagesGoThroughWide)
{
    const std::string gbk = "\xD6\xD0\xCE\xC4";  // "中文" in code page 936
    EXPECT_EQ(MultiByteToWide(gbk, 936), L"\u4E2D\u6587");
    EXPECT_EQ(WideToMultiByte(L"\u4E2D\u6587", 936), gbk);
    EXPECT_EQ(MultiByteToAnsi(gbk, 936), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(AnsiToMultiByte("\xE4\xB8\xAD\xE6\x96\x87", 936), gbk);
    EXPECT_EQ(Utf8ToAnsi("\xC3\xA9"), "\xC3\xA9");
    EXPECT_EQ(AnsiToUtf8("\xC3\xA9"), "\xC3\xA9");
}

}  // namespace

TEST(CodePages, Utf16LengthCountsCharactersAboveTheBasicPlaneTwice)
{
    EXPECT_EQ(Utf16Length(L""), 0u);
    EXPECT_EQ(Utf16Length(std::wstring(20, L'x')), 20u);
    EXPECT_EQ(Utf16Length(L"\x76D1\x63A7"), 2u);                      // CJK: one unit, three UTF-8 bytes
    EXPECT_EQ(Utf16Length(std::wstring(19, L'y') + L"\U0001F600"), 21u);  // a surrogate pair
}
