#include "CaptionFit.h"

#include <gtest/gtest.h>

namespace {

// A caption 10 px high whose wrapped block is two lines.
int TwoLines(int) { return 20; }

} // namespace

TEST(CaptionFit, FittingCaptionIsCentredOnOneLine)
{
    const CaptionFit fit = FitCaption(RECT{1, 1, 99, 29}, SIZE{60, 10}, TwoLines, false);
    EXPECT_FALSE(fit.wrap);
    EXPECT_EQ(fit.rect.top, 1 + 9);
    EXPECT_EQ(fit.rect.bottom, 29 - 9);
    EXPECT_EQ(fit.rect.right, 99);
}

TEST(CaptionFit, WideCaptionWrapsOnlyWithRoomForTwoLinesAndTwoPixels)
{
    // Room 21 high < 2 x 10 + 2: one line, clipped.
    const CaptionFit low = FitCaption(RECT{0, 0, 50, 21}, SIZE{80, 10}, TwoLines, false);
    EXPECT_FALSE(low.wrap);
    EXPECT_EQ(low.rect.top, 5);
    // Room 22 high: wrapped, the 20-pixel block centred.
    const CaptionFit high = FitCaption(RECT{0, 0, 50, 22}, SIZE{80, 10}, TwoLines, false);
    EXPECT_TRUE(high.wrap);
    EXPECT_EQ(high.rect.top, 1);
    EXPECT_EQ(high.rect.bottom, 21);
    // A wrapped block as high as the room keeps the room.
    const CaptionFit full = FitCaption(RECT{0, 0, 50, 22}, SIZE{80, 10}, [](int) { return 30; }, false);
    EXPECT_EQ(full.rect.top, 0);
    EXPECT_EQ(full.rect.bottom, 22);
}

TEST(CaptionFit, BoxCaptionShrinksToItsMeasuredWidth)
{
    const CaptionFit fit = FitCaption(RECT{18, 1, 120, 19}, SIZE{40, 12}, TwoLines, true);
    EXPECT_EQ(fit.rect.left, 18);
    EXPECT_EQ(fit.rect.right, 58);
    EXPECT_EQ(fit.rect.top, 4);
}
