/*
 * Checks a store that hands out integer keys and keeps a text and one number under each, comparing
 * texts by key.
 */
#include "ComboItemTexts.h"

#include <gtest/gtest.h>

TEST(ComboItemTexts, FirstDataStays)
{
    ComboItemTexts items;
    const int key = items.NextKey();
    items.SetData(key, 7);
    items.SetData(key, 9);
    EXPECT_EQ(items.Data(key), 7u);
    EXPECT_FALSE(items.Data(key + 1).has_value());
}

TEST(ComboItemTexts, ComparesByUtf16Units)
{
    ComboItemTexts items;
    const int b = items.NextKey();
    items.SetText(b, L"b");
    const int ab = items.NextKey();
    items.SetText(ab, L"ab");
    const int high = items.NextKey();
    items.SetText(high, L"\U0001F600");  // a surrogate pair sorts below U+FF21
    EXPECT_EQ(items.Compare(b, L"a"), 1);
    EXPECT_EQ(items.Compare(b, L"b"), 0);
    EXPECT_EQ(items.Compare(ab, L"abc"), -1);
    EXPECT_EQ(items.Compare(high, L"\uFF21"), -1);
    // Key 99 was never handed out and compares as smaller.
    EXPECT_EQ(items.Compare(99, L"a"), -1);
    // Keys count up from 1, and three are taken.
    EXPECT_EQ(items.NextKey(), 4);
}
