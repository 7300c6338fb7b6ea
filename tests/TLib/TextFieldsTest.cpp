/*
 * Checks how one field is picked from delimited text by an index counted from 0. The GetField
 * forms report whether the field exists and write it to the caller's string, while the
 * GetFieldText forms return it directly.
 */
#include "TextFields.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFields, GetFieldTable)
{
    // There is one field more than there are delimiters: "a,b," has an empty field at index 2, and
    // empty text has one at index 0. An empty delimiter finds nothing.
    const struct { std::string text; uint32_t index; std::string delimiter; bool found; std::string field; } cases[] = {
        {"a,,b", 0, ",", true, "a"},
        {"a,,b", 1, ",", true, ""},
        {"a,,b", 2, ",", true, "b"},
        {"a,,b", 3, ",", false, "untouched"},
        {"abc", 0, ",", true, "abc"},
        {"abc", 1, ",", false, "untouched"},
        {"x::y", 1, "::", true, "y"},
        {"x::y", 0, "::", true, "x"},
        {"a,b", 0, "", false, "untouched"},
        {"a,b", 0xFFFFFFFFu, ",", false, "untouched"},
        {"a,b,", 2, ",", true, ""},
        {"", 0, ",", true, ""},
    };
    for (const auto& c : cases) {
        // Set afresh for each case, to show that a failed lookup leaves the string alone.
        std::string field = "untouched";
        EXPECT_EQ(GetFieldA(c.text, c.index, c.delimiter, field), c.found) << c.text << " #" << c.index;
        EXPECT_EQ(field, c.field) << c.text << " #" << c.index;
    }
}

TEST(TextFields, CharacterAndWideForms)
{
    std::string narrow;
    EXPECT_TRUE(GetFieldA("1.2.3", 2, '.', narrow));
    EXPECT_EQ(narrow, "3");
    std::wstring wide = L"untouched";
    EXPECT_TRUE(GetFieldW(L"a\u4e2d,b", 0, L',', wide));
    EXPECT_EQ(wide, L"a\u4e2d");
    EXPECT_FALSE(GetFieldW(L"a", 1, L",", wide));
    EXPECT_EQ(wide, L"a\u4e2d");

    EXPECT_EQ(GetFieldTextA("a,,b", 2, ','), "b");
    // Empty text here can mean an empty field or a missing one.
    EXPECT_EQ(GetFieldTextA("a,,b", 3, ','), "");
    EXPECT_EQ(GetFieldTextA("a,b", 0xFFFFFFFFu, ','), "");
    EXPECT_EQ(GetFieldTextW(L"x|y|z", 1, L'|'), L"y");
}

}  // namespace
