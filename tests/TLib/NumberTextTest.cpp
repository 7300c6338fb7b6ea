/*
 * Checks numbers written as text with a fill character, a minimum width, a base and a precision,
 * in narrow and wide form.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(NumberText, Forms)
{
    // Does not fit a signed 32-bit integer, where it would come out as -1.
    const unsigned long ulMax = 4294967295ul;
    const uint32_t seven = 7, ff = 255, zero = 0, eight = 8;
    const uint16_t port = 9800;
    EXPECT_EQ(NumberToString(ulMax, '0', 1, 10, 0), "4294967295");
    EXPECT_EQ(NumberToString(seven, '0', 3, 10, 0), "007");
    EXPECT_EQ(NumberToString(ff, '0', 1, 16, 0), "0xff");
    // "0xff" has four characters, so a width of 6 adds two zeros.
    EXPECT_EQ(NumberToString(ff, '0', 6, 16, 0), "000xff");  // the fill goes in front of the prefix
    EXPECT_EQ(NumberToString(zero, '0', 1, 16, 0), "0");
    // 8 is 10 in octal. The 0 in front is the prefix, not fill, as the width is just 1.
    EXPECT_EQ(NumberToString(eight, '0', 1, 8, 0), "010");
    EXPECT_EQ(NumberToString(ff, ' ', 1, 2, 0), "255");       // any other base is decimal
    EXPECT_EQ(NumberToString(port, '0', 1, 10), "9800");

    const int minusFive = -5;
    EXPECT_EQ(NumberToWString(minusFive, L'0', 1, 10, 0), L"-5");
    EXPECT_EQ(NumberToWString(ulMax, L'0', 1, 10, 0), L"4294967295");
    EXPECT_EQ(NumberToWString(seven, L'*', 4, 10, 0), L"***7");
}

TEST(NumberText, PrecisionAffectsFloatingPointOnly)
{
    const double half = 0.5;
    const uint32_t n = 12;
    // Three digits follow the point; the integer below ignores the same precision.
    EXPECT_EQ(NumberToString(half, '0', 1, 10, 3), "0.500");
    EXPECT_EQ(NumberToString(n, '0', 1, 10, 3), "12");
}

}  // namespace
