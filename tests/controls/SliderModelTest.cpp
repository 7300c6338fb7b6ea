/*
 * Checks the slider's arithmetic without a window: range and position rules, where the thumb
 * stands, and which position a point means. The setters return whether something changed, and most
 * cases lean on the default range of 0 to 100.
 */
#include "SliderModel.h"

#include <gtest/gtest.h>

TEST(SliderModel, RangeRules)
{
    SliderModel s;
    EXPECT_TRUE(s.SetPos(10));
    // A range whose end lies before its start is refused and the old one stays.
    EXPECT_FALSE(s.SetRange(50, 40));
    EXPECT_EQ(s.Max(), 100);
    EXPECT_TRUE(s.SetRange(0, 5));
    // Narrowing the range pulls the position in from 10 to 5.
    EXPECT_EQ(s.Pos(), 5);
    EXPECT_EQ(s.PageSize(), 5);
    EXPECT_FALSE(s.SetRange(0, 5));
    EXPECT_FALSE(s.SetPos(9));  // clamped to 5: unchanged
    EXPECT_TRUE(s.SetPos(-3));
    EXPECT_EQ(s.Pos(), 0);
}

TEST(SliderModel, ThumbFollowsThePosition)
{
    SliderModel s;
    s.SetThumbSize(10, 20);
    EXPECT_TRUE(s.SetPos(50));
    const RECT mid = s.ThumbRect(210, 30);
    // The thumb travels 210 - 10 = 200 pixels, and half of that is 100. Vertically it is centred:
    // (30 - 20) / 2 = 5.
    EXPECT_EQ(mid.left, 100);
    EXPECT_EQ(mid.right, 110);
    EXPECT_EQ(mid.top, 5);
    EXPECT_EQ(mid.bottom, 25);
    // A client lower than the thumb: full height.
    const RECT low = s.ThumbRect(210, 12);
    EXPECT_EQ(low.top, 0);
    EXPECT_EQ(low.bottom, 12);
}

TEST(SliderModel, PointToPosition)
{
    SliderModel s;
    s.SetThumbSize(10, 20);
    EXPECT_EQ(s.PositionAt(4, 210), 0);
    EXPECT_EQ(s.PositionAt(5, 210), 0);
    EXPECT_EQ(s.PositionAt(205, 210), 100);
    EXPECT_EQ(s.PositionAt(300, 210), 100);
    EXPECT_EQ(s.PositionAt(105, 210), 50);
    // Half the thumb is taken off first: 101 of 200 pixels is 50.5, so 51. Reversed, the same
    // point gives 100 - 51 = 49.
    EXPECT_EQ(s.PositionAt(106, 210), 51);  // rounds to the nearer step
    s.SetReversed(true);
    EXPECT_EQ(s.PositionAt(4, 210), 100);
    EXPECT_EQ(s.PositionAt(106, 210), 49);
}

TEST(SliderModel, EmptyRangeKeepsTheThumbLeft)
{
    SliderModel s;
    EXPECT_TRUE(s.SetRange(7, 7));
    EXPECT_EQ(s.Pos(), 7);
    EXPECT_EQ(s.ThumbRect(200, 20).left, 0);
    // With no span to divide by, any point means the one position.
    EXPECT_EQ(s.PositionAt(150, 200), 7);
}
