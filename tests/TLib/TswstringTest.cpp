/*
 * Checks what Tswstring adds to a wide string: construction from code page text, pieces and single
 * characters, case changes in place, and number and printf-style formatting. The formatting tests
 * look at both the returned count and the text, because a failed call must keep the old text.
 */
#include "Tswstring.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace {

using namespace std::string_literals;

TEST(Tswstring, Constructors)
{
    EXPECT_EQ(Tswstring(), L"");
    EXPECT_EQ(Tswstring(std::string("abc"), CP_ACP), L"abc");
    // Conversion stops at the first null, so "bc" is lost.
    EXPECT_EQ(Tswstring("a\0bc"s, CP_ACP), L"a");
    EXPECT_EQ(Tswstring(std::string(), CP_ACP), L"");
    EXPECT_EQ(Tswstring(std::string("\xD6\xD0"), 936), L"\u4E2D");
    EXPECT_EQ(Tswstring('x', CP_ACP), L"x");
    EXPECT_EQ(Tswstring(L"abcdef", 2, 3), L"cde");
    // The count is cut to what is left, two characters from index 4. A start beyond the end throws
    // instead, as the next check shows.
    EXPECT_EQ(Tswstring(L"abcdef", 4, 100), L"ef");
    EXPECT_THROW(Tswstring(L"abc", 4, 1), std::out_of_range);
    // The number is a length here; std::wstring would take it as a start and give "cdef".
    EXPECT_EQ(Tswstring(std::wstring(L"abcdef"), 2), L"ab");
    EXPECT_EQ(Tswstring(3, L'z'), L"zzz");
    EXPECT_EQ(Tswstring(L'q'), L"q");
}

TEST(Tswstring, ComparisonIsCaseSensitive)
{
    EXPECT_FALSE(Tswstring(L"abc") == std::wstring(L"ABC"));
    EXPECT_TRUE(Tswstring(L"abc") != std::wstring(L"ABC"));
    EXPECT_TRUE(Tswstring(L"abc") == std::wstring(L"abc"));
}

TEST(Tswstring, CaseAndNumbers)
{
    Tswstring s(L"MiXeD");
    const Tswstring copy = s;
    s.make_lower();
    EXPECT_EQ(s, L"mixed");
    s.make_upper();
    EXPECT_EQ(s, L"MIXED");
    EXPECT_EQ(copy, L"MiXeD");

    // INT_MIN has no positive counterpart in int, so its sign cannot be handled by simply negating
    // it.
    const struct { int value; std::wstring text; } numbers[] = {{INT_MIN, L"-2147483648"}, {0, L"0"}, {INT_MAX, L"2147483647"}};
    for (const auto& n : numbers) {
        s.assign_int(n.value);
        EXPECT_EQ(s, n.text);
    }
}

TEST(Tswstring, Format)
{
    Tswstring s(L"old");
    EXPECT_EQ(s.format(nullptr), -1);
    EXPECT_EQ(s, L"old");
    EXPECT_EQ(s.format(L"%d-%ls", 42, L"x"), 4);
    EXPECT_EQ(s, L"42-x");
    // Zero is a success that writes empty text, so failure has to be tested as a negative result.
    EXPECT_EQ(s.format(L"%ls", L""), 0);
    EXPECT_EQ(s, L"");

    s = Tswstring(L"kept");
    // The longest text that fits: 511 characters and the closing null take 512 places.
    EXPECT_EQ(s.format(L"%ls", std::wstring(511, L'a').c_str()), 511);
    s = Tswstring(L"kept");
    EXPECT_LT(s.format(L"%ls", std::wstring(512, L'a').c_str()), 0);  // longer than the buffer: reported
    EXPECT_EQ(s, L"kept");
}

}  // namespace
