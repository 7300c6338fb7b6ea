#include "MessageLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Characters of 10 px, lines of 16 px; a paragraph wraps at its spaces, a word wider than the
// width stays whole and sticks out, as the box's DrawText does.
SIZE Measure(const std::wstring& text, int width)
{
    int lines = 0;
    int widest = 0;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(text.find(L'\n', start), text.size());
        int line = 0;
        ++lines;
        size_t word = start;
        while (word < end) {
            const size_t space = std::min(text.find(L' ', word), end);
            const int w = static_cast<int>(space - word) * 10;
            if (line > 0 && line + 10 + w > width) {
                widest = std::max(widest, line);
                ++lines;
                line = w;
            } else {
                line += (line > 0 ? 10 : 0) + w;
            }
            word = space + 1;
        }
        widest = std::max(widest, line);
        if (end == text.size())
            break;
        start = end + 1;
    }
    return SIZE{widest, lines * 16};
}

std::wstring More(size_t n) { return L"and " + std::to_wstring(n) + L" more"; }

std::wstring Fit(const std::vector<std::wstring>& lines, int width = 200, int height = 64)
{
    return FitMessageLines(lines, More, width, height, Measure);
}

}  // namespace

// The box holds four lines of 20 characters.
TEST(MessageLines, WholeLinesAndHowManyAreLeftOut)
{
    const std::wstring folder = L"/opt/rivozor/skin/";
    struct Row {
        const char* name;
        std::vector<std::wstring> lines;
        std::wstring shown;
    };
    const Row rows[] = {
        {"all fit", {folder, L"a.png: not a picture"}, folder + L"\na.png: not a picture"},
        {"four fit exactly", {folder, L"a", L"b", L"c"}, folder + L"\na\nb\nc"},
        {"one too many", {folder, L"a", L"b", L"c", L"d"}, folder + L"\na\nb\nand 2 more"},
        {"eight pictures", {folder, L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"}, folder + L"\n1\n2\nand 6 more"},
        // A line that would wrap past the box is left out whole, and what follows it with it.
        {"a wrapping line stops the list",
         {folder, L"a", L"b.png: the picture is cut short", L"c"},
         folder + L"\na\nand 2 more"},
        // The head and its first line say what and where: cut, they end in an ellipsis.
        {"a long word after the head",
         {L"/opt/x.ini", L"line 1: " + std::wstring(60, L'\x2592') + L"= is no setting"},
         L"/opt/x.ini\nline 1: " + std::wstring(19, L'\x2592') + L"\u2026"},
        {"a long word and more lines",
         {L"/opt/", L"x: " + std::wstring(60, L'q'), L"y", L"z"},
         L"/opt/\nx: " + std::wstring(19, L'q') + L"\u2026\nand 2 more"},
        {"a head longer than the box",
         {std::wstring(100, L'h'), L"a"},
         std::wstring(19, L'h') + L"\u2026\nand 1 more"},
        {"a line beyond any box",
         {L"/opt/", std::wstring(1u << 20, L'w') + L" end"},
         L"/opt/\n" + std::wstring(19, L'w') + L"\u2026"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Fit(row.lines), row.shown) << row.name;
}

TEST(MessageLines, ABoxTooSmallForAnyLineStillCounts)
{
    EXPECT_EQ(Fit({L"/opt/", L"a", L"b"}, 200, 16), L"and 3 more");
}

// What to do closes the text whatever is left out: the head and its reasons take the room it
// leaves, and the count counts the lines the closing took the room of.
TEST(MessageLines, AClosingEndsTheTextWhateverIsLeftOut)
{
    const std::wstring fix = L"remove it";
    const auto fit = [&](const std::vector<std::wstring>& lines) {
        return FitMessageLines(lines, More, 200, 64, Measure, fix);
    };
    EXPECT_EQ(fit({L"/opt/x.ini", L"is a folder"}), L"/opt/x.ini\nis a folder\nremove it");
    EXPECT_EQ(fit({L"/opt/x.ini", L"a", L"b"}), L"/opt/x.ini\na\nb\nremove it");
    EXPECT_EQ(fit({L"/opt/x.ini", L"a", L"b", L"c"}), L"/opt/x.ini\na\nand 2 more\nremove it");
    // A closing of two lines' height leaves the head and a cut reason.
    EXPECT_EQ(FitMessageLines({L"/opt/x.ini", std::wstring(30, L'r')}, More, 200, 64, Measure,
                              L"run sudo apt install --reinstall rivozor"),
              L"/opt/x.ini\n" + std::wstring(19, L'r') + L"\u2026\nrun sudo apt install --reinstall rivozor");
    // Several lines of what to do, each a command, are all shown: the reasons give way first.
    const std::wstring commands = L"to restore it run:\nsudo rm /etc/x.ini\nsudo dpkg -i x.deb";
    EXPECT_EQ(FitMessageLines({L"/opt/x.ini", L"a", L"b", L"c"}, More, 200, 96, Measure, commands),
              L"/opt/x.ini\na\nand 2 more\n" + commands);
    // A box too low for anything else still ends in what to do, whole.
    EXPECT_EQ(FitMessageLines({L"/opt/x.ini", L"a", L"b"}, More, 200, 64, Measure,
                              L"one two three four five six seven eight nine ten eleven twelve"),
              L"and 3 more\none two three four five six seven eight nine ten eleven twelve");
}
