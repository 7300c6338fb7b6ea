/*
 * Checks that RandomLetters16 gives sixteen characters from a to z, not how random they are.
 */
#include "RandomLetters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(RandomLetters, SixteenLowerCaseLetters)
{
    const std::string letters = RandomLetters16();
    EXPECT_EQ(letters.size(), 16u);
    EXPECT_TRUE(std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << letters;
}

}  // namespace
