#include "MessageFit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A text of `chars` characters of 10 px each, 16 px per line, wrapped at any character.
std::function<SIZE(int)> Text(int chars)
{
    return [chars](int width) {
        const int per_line = std::max(1, width / 10);
        const int lines = (chars + per_line - 1) / per_line;
        return SIZE{std::min(chars, per_line) * 10, lines * 16};
    };
}

const RECT kArea{20, 40, 220, 88};  // 200 x 48: three lines

} // namespace

TEST(MessageFit, OneLineKeepsTheSizeAndIsCentred)
{
    const MessageFitResult fit = FitMessageText(kArea, 240, 1920, Text(12));
    EXPECT_EQ(fit.growth, 0);
    EXPECT_EQ(fit.text.top, 40 + 16);
    EXPECT_EQ(fit.text.bottom, 88 - 16);
    EXPECT_EQ(fit.text.right, 20 + 120);
}

TEST(MessageFit, LongTextWidensInHalfSteps)
{
    // 100 characters: 5 lines at 200 px, 4 at 300, 3 at 400 -> fits at factor 2.0.
    const MessageFitResult fit = FitMessageText(kArea, 240, 1920, Text(100));
    EXPECT_EQ(fit.growth, 200);
    EXPECT_EQ(fit.text.right, 20 + 400);
    EXPECT_EQ(fit.text.top, 40);
}

TEST(MessageFit, NarrowScreenStopsAtTheWorkAreaAndClips)
{
    const MessageFitResult fit = FitMessageText(kArea, 240, 400, Text(1000));
    EXPECT_EQ(240 + fit.growth, 400);
    EXPECT_EQ(fit.text.top, 40);
    EXPECT_EQ(fit.text.bottom, 88);
}

// Its widest line at 400 px is 390 px wide, and laid out at 390 px it breaks into one more line
// than the area holds: the text keeps the width at which it fits.
TEST(MessageFit, KeepsTheWidthItFitsAtWhereItsWidestLineWouldBreakAnew)
{
    const auto text = [](int width) { return width >= 400 ? SIZE{390, 48} : SIZE{std::min(width, 300), 64}; };
    const MessageFitResult fit = FitMessageText(kArea, 240, 1920, text);
    EXPECT_EQ(fit.text.right, 20 + 400);
    EXPECT_EQ(fit.growth, 200);
}

TEST(MessageFit, ManyShortLinesDoNotWidenForEver)
{
    // Forced line breaks: the block stays 20 lines high and 50 px wide however wide the room.
    const auto lines = [](int) { return SIZE{50, 320}; };
    const MessageFitResult fit = FitMessageText(kArea, 240, 1920, lines);
    EXPECT_EQ(fit.growth, 0);
    EXPECT_EQ(fit.text.right, 70);
}

TEST(MessageFit, RelayoutKeepsEdgesAndCentre)
{
    const MessageLayout initial{{270, 5, 290, 25}, {10, 5, 150, 30}, {60, 100, 130, 125}, {170, 100, 240, 125}};
    const MessageLayout moved = RelayoutAfterWiden(initial, 301, 501);
    EXPECT_EQ(moved.close.left, 470);
    EXPECT_EQ(moved.title.right, 150 * 501 / 301);
    EXPECT_EQ(moved.ok.left, 60 + (250 - 150));
    EXPECT_EQ(moved.cancel.right, 240 + 100);
    const RECT single = SingleButtonRect(initial.ok, initial.cancel);
    EXPECT_EQ(single.left, 115);
    EXPECT_EQ(single.right, 185);
}

TEST(MessageFit, NineSliceKeepsCornersAndStretchesTheRest)
{
    const auto parts = NineSlice(SIZE{500, 170}, SIZE{360, 170}, SliceMargins{20, 40, 30, 50});
    int corners = 0;
    for (const SlicePart& part : parts) {
        if (part.copied) {
            ++corners;
            EXPECT_EQ(part.dest.right - part.dest.left, part.source.right - part.source.left);
            EXPECT_EQ(part.dest.bottom - part.dest.top, part.source.bottom - part.source.top);
        }
    }
    EXPECT_EQ(corners, 4);
    // The centre: client (20, 40)-(470, 120) from bitmap (20, 40)-(330, 120).
    EXPECT_EQ(parts[4].dest.right, 470);
    EXPECT_EQ(parts[4].source.right, 330);
    EXPECT_FALSE(parts[4].copied);
    // The top-right corner.
    EXPECT_EQ(parts[6].dest.left, 470);
    EXPECT_EQ(parts[6].source.left, 330);
}
