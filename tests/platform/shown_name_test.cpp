// A file's name as a box and standard error show it: UTF-8 whatever the locale, a byte of no
// character, a control character, a character that draws nothing or reorders the text and a
// space that passes for another marked, a long name cut in the middle between characters; two
// names never shown alike.
#include "platform/files/shown_name.h"

#include "c_locale.h"
#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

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
        {"a line end and an escape", "/tmp/a\nb\x1b[31m.txt", kWhole, "/tmp/a\\u000Ab\\u001B[31m.txt"},
        {"DEL and a C1 control", "a\x7F" "b\xC2\x9B" "c", kWhole, "a\\u007Fb\\u009Bc"},
        {"a question mark is its own", "what?.txt", kWhole, "what?.txt"},
        {"a backslash", "/tmp/caf\\xE9", kWhole, "/tmp/caf\\\\xE9"},
        {"a typed escape", "/tmp/evil\\u202Etxt", kWhole, "/tmp/evil\\\\u202Etxt"},
        {"a no-break space", "a\xC2\xA0" "b", kWhole, "a\\u00A0b"},
        {"an em space and a narrow no-break space", "a\u2003b\u202Fc", kWhole, "a\\u2003b\\u202Fc"},
        {"an ideographic space among Latin letters", "a\u3000b", kWhole, "a\\u3000b"},
        {"an ideographic space in Chinese text", "\u65E5\u3000\u5FD7", kWhole, "\u65E5\u3000\u5FD7"},
        {"two of them after Chinese", "\u65E5\u3000\u3000b", kWhole, "\u65E5\u3000\u3000b"},
        {"a space that ends the name", "/tmp/log.xlsx ", kWhole, "/tmp/log.xlsx\\u0020"},
        {"an ideographic space that ends it", "\u65E5\u3000", kWhole, "\u65E5\\u3000"},
        {"spaces inside are seen", "/tmp/a b /c", kWhole, "/tmp/a b /c"},
        {"a right-to-left override", "/tmp/evil\u202Etxt.exe", kWhole, "/tmp/evil\\u202Etxt.exe"},
        {"isolates and marks", "a\u2066b\u2069c\u200Fd\u061C", kWhole, "a\\u2066b\\u2069c\\u200Fd\\u061C"},
        {"zero-width characters", "a\u200Bb\u200Dc\u2060d\uFEFF", kWhole, "a\\u200Bb\\u200Dc\\u2060d\\uFEFF"},
        {"a line separator", "a\u2028b", kWhole, "a\\u2028b"},
        {"an invisible tag above U+FFFF", "a\U000E0041b", kWhole, "a\\U000E0041b"},
        {"a right-to-left letter is a character", "a\u05D0b", kWhole, "a\u05D0b"},
        {"the braille blank", "a\u2800b", kWhole, "a\\u2800b"},
        {"Hangul fillers", "a\u3164b\uFFA0c\u115F\u1160", kWhole, "a\\u3164b\\uFFA0c\\u115F\\u1160"},
        {"a Mongolian vowel separator and a paragraph separator", "a\u180Eb\u2029", kWhole, "a\\u180Eb\\u2029"},
        {"variation selectors", "a\uFE0Fb\U000E0100", kWhole, "a\\uFE0Fb\\U000E0100"},
        {"a format character outside the ignorable ones", "a\u0600b", kWhole, "a\\u0600b"},
        {"a private-use character and a noncharacter", "a\uE000b\uFDD0", kWhole, "a\\uE000b\\uFDD0"},
        {"an unassigned character", "a\U0003FFF0b", kWhole, "a\\U0003FFF0b"},
        {"an ampersand is a letter", "R&D", kWhole, "R&D"},
        {"short enough", "short.png", 20, "short.png"},
        {"cut in the middle", "abcdefghij.png", 9, "abcd\u2026.png"},
        {"never inside a character", "\u786E\u786E\u786E\u786E\u786E\u5B9A", 5, "\u786E\u786E\u2026\u786E\u5B9A"},
        {"never inside a mark", "\xFF\xFE\xFD\xFC\xFB\xFA", 5, "\\xFF\\xFE\u2026\\xFB\\xFA"},
        {"nor inside an escape", "ab\u202Ecdefg\u200Bh", 5, "ab\u2026\\u200Bh"},
        {"a name's own ellipsis, whole", "a\u2026b", kWhole, "a\\u2026b"},
        {"a name's own ellipsis at a limit it fits", "ab\u2026yz", 5, "ab\\u2026yz"},
        {"shortened, its own ellipsis marked", "a\u2026bcdefgh\u2026", 5, "a\\u2026\u2026h\\u2026"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(platform::ShownName(row.name, row.most), row.shown);
        EXPECT_EQ(platform::ShownNameText(row.name, row.most), platform::DecodeCodePage(CP_UTF8, row.shown));
    }
}

// The shown form is one-to-one: the name is read back from it, mark by mark, so that no two
// names show alike; pairs that would pass for each other are told apart.
std::string ReadBack(const std::string& shown)
{
    std::string name;
    for (size_t i = 0; i < shown.size();) {
        if (shown[i] != '\\') {
            name += shown[i++];
            continue;
        }
        const char kind = shown.at(i + 1);
        if (kind == '\\') {
            name += '\\';
            i += 2;
            continue;
        }
        const size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : 8;
        const auto value = static_cast<char32_t>(std::stoul(shown.substr(i + 2, digits), nullptr, 16));
        EXPECT_TRUE(kind == 'x' || kind == 'u' || kind == 'U') << shown;
        if (kind == 'x')
            name += static_cast<char>(value);
        else
            platform::detail::AppendUtf8Encoded(std::wstring(1, static_cast<wchar_t>(value)), name);
        i += 2 + digits;
    }
    return name;
}

// Whether the name is shown cut at that limit, told by the name, not by the shown form.
bool CutAt(const std::string& name, size_t most) { return platform::ShownName(name, most) != platform::ShownName(name); }

TEST(ShownName, TwoNamesNeverShowAlike)
{
    const struct {
        const char* what;
        std::string one;
        std::string other;
    } pairs[] = {
        {"a stray byte and its escape typed", "/tmp/caf\xE9", "/tmp/caf\\xE9"},
        {"an override and its escape typed", "/tmp/a\u202Etxt", "/tmp/a\\u202Etxt"},
        {"a control and a question mark", "/tmp/a\nb", "/tmp/a?b"},
        {"a control and its escape typed", "/tmp/a\x01" "b", "/tmp/a\\u0001b"},
        {"a no-break space and a space", "/tmp/a\u00A0b", "/tmp/a b"},
        {"a figure space and a space", "/tmp/1\u2007" "000", "/tmp/1 000"},
        {"a braille blank and a space", "a\u2800b", "a b"},
        {"a Hangul filler and a space", "a\u3164b", "a b"},
        {"an ideographic space and a space in Latin text", "/tmp/a\u3000b", "/tmp/a b"},
        {"a space at the end and none", "/tmp/log.xlsx ", "/tmp/log.xlsx"},
        {"a backslash before a mark and a stray byte", "/tmp/\\\xFF", "/tmp/\\xFF"},
        {"an ellipsis of its own and a middle cut", "ab\u2026yz", "abXXXXXXyz"},
        {"an ellipsis of its own and a longer middle cut", "abc\u2026xyz", "abcXXXXXXxyz"},
        {"its own ellipsis and its escape typed", "a\u2026b", "a\\u2026b"},
        {"an override and the letters it turns", "abc\u202Efed", "abcdef"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.what);
        const std::string one = platform::ShownName(pair.one);
        const std::string other = platform::ShownName(pair.other);
        EXPECT_NE(one, other);
        EXPECT_EQ(ReadBack(one), pair.one) << one;
        EXPECT_EQ(ReadBack(other), pair.other) << other;
        // At every limit a name shown whole is told from the other, whole or cut; only two cut
        // names may share what is left of them.
        for (size_t most = 0; most <= pair.one.size() + pair.other.size(); ++most) {
            if (CutAt(pair.one, most) && CutAt(pair.other, most))
                continue;
            EXPECT_NE(platform::ShownName(pair.one, most), platform::ShownName(pair.other, most)) << "at " << most;
        }
    }
}

// A line holds names shown already and commands to paste: what would order a terminal or hide is
// marked as in a name, and a backslash stays itself.
TEST(ShownName, ALineKeepsItsBackslashesAndMarksTheRest)
{
    const struct {
        const char* what;
        std::string line;
        std::string shown;
    } rows[] = {
        {"a name shown in it", "names " + platform::ShownName("a\\b\xFF"), "names a\\\\b\\xFF"},
        {"a command", "sudo rm \"$(printf -- 'a\\001b')\" 'it'\\''s'", "sudo rm \"$(printf -- 'a\\001b')\" 'it'\\''s'"},
        {"a control and an override", "line 3: a\tb\u202Ec", "line 3: a\\u0009b\\u202Ec"},
        {"a stray byte and a look-alike space", "a\xFF\u00A0b", "a\\xFF\\u00A0b"},
        {"a space at its end is its own", "a ", "a "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(platform::ShownLine(row.line), row.shown);
        EXPECT_EQ(platform::ShownLineText(row.line), platform::DecodeCodePage(CP_UTF8, row.shown));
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
