// A file's name as a box and standard error show it: UTF-8 whatever the locale, a byte of no
// character, a control character and a character that draws nothing or reorders the text
// marked, a long name cut in the middle between characters.
#include "platform/files/shown_name.h"

#include "c_locale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

constexpr size_t kWhole = std::numeric_limits<size_t>::max();

TEST(ShownName, ReadAsUtf8WithStrayBytesAndControlsMarked)
{
    const struct {
        const char* what;
        std::string name;
        size_t most;
        std::string shown;
    } rows[] = {
        {"plain", "/home/u/log.xlsx", kWhole, "/home/u/log.xlsx"},
        {"Chinese folder", "/home/u/\xE6\x97\xA5\xE5\xBF\x97/log.xlsx", kWhole, "/home/u/\u65E5\u5FD7/log.xlsx"},
        {"a Latin-1 byte", "/tmp/caf\xE9.txt", kWhole, "/tmp/caf\\xE9.txt"},
        {"a character cut short", "/tmp/\xE4\xB8.txt", kWhole, "/tmp/\\xE4\\xB8.txt"},
        {"an overlong slash", "/tmp/\xC0\xAF", kWhole, "/tmp/\\xC0\\xAF"},
        {"an encoded surrogate", "\xED\xA0\x80", kWhole, "\\xED\\xA0\\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kWhole, "\\xF4\\x90\\x80\\x80"},
        {"a line end and an escape", "/tmp/a\nb\x1b[31m.txt", kWhole, "/tmp/a?b?[31m.txt"},
        {"DEL and a C1 control", "a\x7F" "b\xC2\x9B" "c", kWhole, "a?b?c"},
        {"a no-break space is a character", "a\xC2\xA0" "b", kWhole, "a\u00A0b"},
        {"a right-to-left override", "/tmp/evil\u202Etxt.exe", kWhole, "/tmp/evil\\u202Etxt.exe"},
        {"isolates and marks", "a\u2066b\u2069c\u200Fd\u061C", kWhole, "a\\u2066b\\u2069c\\u200Fd\\u061C"},
        {"zero-width characters", "a\u200Bb\u200Dc\u2060d\uFEFF", kWhole, "a\\u200Bb\\u200Dc\\u2060d\\uFEFF"},
        {"a line separator", "a\u2028b", kWhole, "a\\u2028b"},
        {"an invisible tag above U+FFFF", "a\U000E0041b", kWhole, "a\\U000E0041b"},
        {"a right-to-left letter is a character", "a\u05D0b", kWhole, "a\u05D0b"},
        {"short enough", "short.png", 20, "short.png"},
        {"cut in the middle", "abcdefghij.png", 9, "abcd\u2026.png"},
        {"never inside a character", "\u786E\u786E\u786E\u786E\u786E\u5B9A", 5, "\u786E\u786E\u2026\u786E\u5B9A"},
        {"never inside a mark", "\xFF\xFE\xFD\xFC\xFB\xFA", 5, "\\xFF\\xFE\u2026\\xFB\\xFA"},
        {"nor inside an escape", "ab\u202Ecdefg\u200Bh", 5, "ab\u2026\\u200Bh"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(platform::ShownName(row.name, row.most), row.shown);
        EXPECT_EQ(platform::ShownNameText(row.name, row.most), platform::DecodeCodePage(CP_UTF8, row.shown));
    }
}

// Under LANG=C the locale's code set is ASCII; the desktop's names are still UTF-8.
TEST(ShownName, TheSameUnderTheCLocale)
{
    testharness::UnderCLocale c_locale;
    ASSERT_TRUE(testharness::UnderCLocale::LacksChinese());
    EXPECT_EQ(platform::ShownNameText("/home/u/\xE6\x97\xA5\xE5\xBF\x97/log\xFF.xlsx"),
              L"/home/u/\u65E5\u5FD7/log\\xFF.xlsx");
    EXPECT_EQ(platform::ShownName("/home/u/\xE6\x97\xA5\xE5\xBF\x97/log\xFF.xlsx"), "/home/u/\u65E5\u5FD7/log\\xFF.xlsx");
}

// A path too long for a box's line breaks after a '/' where one falls in the line's second half,
// else where the line is full, never inside a mark; too long for the lines it may take, it is
// shortened in the middle as little as it takes.
TEST(ShownName, InLinesOfABoxsWidth)
{
    const struct {
        const char* what;
        std::string name;
        size_t width;
        size_t lines;
        std::wstring shown;
    } rows[] = {
        {"short enough", "/tmp/a", 10, 1, L"/tmp/a"},
        {"after a slash", "/tmp/abcdef/ghijkl/rivozor-0", 12, 3, L"/tmp/abcdef/\nghijkl/\nrivozor-0"},
        {"a name longer than a line", "/tmp/abcdefghijklmno", 8, 3, L"/tmp/\nabcdefgh\nijklmno"},
        {"a slash too early", "/abcdefghij", 8, 2, L"/abcdefg\nhij"},
        {"marks whole", "/ab\xFF\xFE\u202Ecd", 4, 2, L"/ab\\xFF\n\\xFE\\u202Ecd"},
        {"shortened to its lines", "/aaaa/bbbb/cccc/dddd", 5, 2, L"/aaa\u2026\n/dddd"},
        {"shortened further where a slash ends a line early", "/aaaaa/bbbbbbbbbbbb", 8, 2, L"/aaaaa/\n\u2026bbbbbbb"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(platform::ShownNameLines(row.name, row.width, row.lines), row.shown);
    }
}

}  // namespace
