/*
 * Checks lower-casing and case-blind comparison for narrow and wide text. Lower-casing depends on
 * the C locale of the process, so one test switches it and puts it back.
 */
#include "TextCase.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(TextCase, LowerCaseInDefaultLocale)
{
    // The last two bytes are one accented capital in UTF-8, and they must pass through unchanged.
    EXPECT_EQ(ToLowerA("ABC def \xC3\x89"), "abc def \xC3\x89");  // only A-Z change
    EXPECT_EQ(ToLowerA(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(ToLowerW(L"ABC \u00C9"), L"abc \u00C9");
    EXPECT_EQ(ToLowerW(static_cast<const wchar_t*>(nullptr)), L"");
}

TEST(TextCase, UserLocaleFoldsBeyondAscii)
{
    // A null argument asks for the current locale without changing it. The answer is copied
    // because the next setlocale call may overwrite it.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    EXPECT_EQ(ToLowerW(L"\u00C9\u0414"), L"\u00E9\u0434");
    EXPECT_FALSE(NoCaseDiffersW(L"\u00C9t\u00C9", L"\u00E9T\u00E9"));
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(TextCase, NoCaseOrder)
{
    // Texts that differ in case alone are less in neither direction, which is what makes them
    // equal to a sorted container.
    const struct { std::string a, b; bool less; } narrow[] = {
        {"abc", "ABD", true},
        {"ABC", "abc", false},
        {"abc", "ABC", false},
        {"ab", "abc", true},
        {"abc", "ab", false},
        {"", "", false},
        {"\x80", "A", true},   // bytes from 0x80 up are negative: before every ASCII character
        {"z", "\xff", false},
    };
    for (const auto& c : narrow) EXPECT_EQ(NoCaseLessA(c.a, c.b), c.less) << c.a << " < " << c.b;

    // Wide units compare as positive numbers, so 0x80 comes after 'A' (0x41), the reverse of the
    // narrow order.
    const struct { std::wstring a, b; bool less; } wide[] = {
        {L"abc", L"ABD", true},
        {L"ABC", L"abc", false},
        {L"ab", L"ABC", true},
        {L"\u0080", L"A", false},  // units from 0x80 up order after ASCII
        {L"z", L"\u00ff", true},
    };
    for (const auto& c : wide) EXPECT_EQ(NoCaseLessW(c.a, c.b), c.less);
}

TEST(TextCase, NoCaseDiffers)
{
    EXPECT_FALSE(NoCaseDiffersW(L"Camera", L"cAMERA"));
    EXPECT_TRUE(NoCaseDiffersW(L"Camera", L"Camera1"));
    EXPECT_TRUE(NoCaseDiffersW(L"", L"a"));
}

}  // namespace
