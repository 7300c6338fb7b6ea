/*
 * Checks the arithmetic that places a balloon, without opening a window. The window rectangle is
 * in screen coordinates, while body, text and tail are relative to the window's corner, so the
 * tests add the two to find the tail's tip, tail[0], on screen. The layouts cover an anchor point
 * or a control's rectangle, each with a monitor area or without one.
 */
#include "BalloonLayout.h"

#include <gtest/gtest.h>

namespace {

// The four numbers are left, top, width and height, as the second monitor further down shows:
// {1920, 0, 1280, 1024}.
const MonitorArea kScreen{0, 0, 1920, 1080};

} // namespace

TEST(BalloonLayout, MeasuredTwoHundredBySixteenContent)
{
    // 200 x 16 content + (20, 31): 220 x 47, margins trunc(4.7) = 4, corner trunc(32 x 0.3) = 9.
    const BalloonMargins m = BalloonMarginsFor(47);
    EXPECT_EQ(m.horizontal, 4);
    EXPECT_EQ(m.vertical, 4);
    const BalloonGeometry g = LayoutBalloonOnMonitor(220, 47, POINT{800, 300}, kScreen, m, 0);
    EXPECT_EQ(g.window.right - g.window.left, 220);
    EXPECT_EQ(g.window.bottom - g.window.top, 47);
    EXPECT_EQ(g.corner, 9);
}

TEST(BalloonLayout, MarginsAreBounded)
{
    // A tenth of the height would be 30, so both upper limits apply, 10 across and 8 down. For a
    // height of 10 the tenth is 1, which is raised to the minimum of 4.
    EXPECT_EQ(BalloonMarginsFor(300).horizontal, 10);
    EXPECT_EQ(BalloonMarginsFor(300).vertical, 8);
    EXPECT_EQ(BalloonMarginsFor(10).horizontal, 4);
}

TEST(BalloonLayout, OpensAboveInTheLowerHalfAndBelowInTheUpperHalf)
{
    const BalloonMargins m = BalloonMarginsFor(47);
    // 1000 lies below the screen's middle at 540, so the balloon opens upward and its bottom edge
    // meets the anchor.
    const BalloonGeometry low = LayoutBalloonOnMonitor(220, 47, POINT{800, 1000}, kScreen, m, 0);
    EXPECT_TRUE(low.tail_at_bottom);
    EXPECT_EQ(low.window.bottom, 1000);
    // The body stops 12 pixels short of the window's edge but the tail's base lies 15 in, so the
    // two overlap by 3 pixels and leave no gap. The text keeps clear of the full 15 plus its
    // margin of 4.
    EXPECT_EQ(low.body.bottom, 47 - 12);
    EXPECT_EQ(low.tail[0].y, 47);
    EXPECT_EQ(low.tail[1].y, 47 - 15);
    EXPECT_EQ(low.text.bottom, 47 - 4 - 15);

    // The mirror case: the same 12, 15 and 4 are now measured from the top edge.
    const BalloonGeometry high = LayoutBalloonOnMonitor(220, 47, POINT{800, 40}, kScreen, m, 0);
    EXPECT_FALSE(high.tail_at_bottom);
    EXPECT_EQ(high.window.top, 40);
    EXPECT_EQ(high.body.top, 12);
    EXPECT_EQ(high.tail[0].y, 0);
    EXPECT_EQ(high.tail[1].y, 15);
    EXPECT_EQ(high.text.top, 4 + 15);
}

TEST(BalloonLayout, TailTipSitsOnTheAnchor)
{
    const BalloonMargins m = BalloonMarginsFor(47);
    // 10 and 1915 are close enough to the side edges to force the window inward, and the heights
    // fall on both sides of 540. The tip must stay on the anchor even when the window is shifted.
    for (const POINT anchor : {POINT{10, 500}, POINT{100, 700}, POINT{960, 200}, POINT{1915, 900}}) {
        const BalloonGeometry g = LayoutBalloonOnMonitor(220, 47, anchor, kScreen, m, 0);
        EXPECT_EQ(g.window.left + g.tail[0].x, anchor.x);
        EXPECT_EQ(g.window.top + g.tail[0].y, anchor.y);
        EXPECT_GE(g.window.left, 0);
        EXPECT_LE(g.window.right, 1920);
    }
}

TEST(BalloonLayout, NearTheLeftEdgeStartsTwoPixelsIn)
{
    const MonitorArea second{1920, 0, 1280, 1024};
    // The anchor is 10 pixels in from this monitor's left edge at 1920. The window is held at
    // 1922, so the tip lies 8 pixels into it while the base stays at 220 - 183 = 37, which gives a
    // slanted tail.
    const BalloonGeometry g = LayoutBalloonOnMonitor(220, 47, POINT{1930, 500}, second, BalloonMarginsFor(47), 0);
    EXPECT_EQ(g.window.left, 1922);
    EXPECT_EQ(g.window.left + g.tail[0].x, 1930);
    // The tail's base stays where the unclamped balloon had it.
    EXPECT_EQ(g.tail[1].x, 220 - (220 * 9 / 10 - 15));
}

TEST(BalloonLayout, AnIconPushesTheTextRight)
{
    const BalloonGeometry g = LayoutBalloonOnMonitor(220, 47, POINT{800, 300}, kScreen, BalloonMarginsFor(47), 16);
    // Left margin 4, icon 16 and a gap of 3 put the text at 23; the right edge does not move.
    EXPECT_EQ(g.text.left, 4 + 16 + 3);
    EXPECT_EQ(g.text.right, 220 - 4);
}

TEST(BalloonLayout, WithoutAMonitorGoesBelowWhenThereIsNoRoomAbove)
{
    const BalloonMargins m = BalloonMarginsFor(47);
    // Only 30 pixels lie above the anchor and the balloon needs 47, so it goes below.
    const BalloonGeometry top = LayoutBalloonFree(220, 47, POINT{500, 30}, m, 0);
    EXPECT_FALSE(top.tail_at_bottom);
    EXPECT_EQ(top.window.top, 30);
    // With no monitor there is no middle to compare with: y 300 opens above because 47 fits,
    // though on kScreen it would open below.
    const BalloonGeometry room = LayoutBalloonFree(220, 47, POINT{500, 300}, m, 0);
    EXPECT_TRUE(room.tail_at_bottom);
    EXPECT_EQ(room.window.bottom, 300);
    EXPECT_EQ(room.tail[1].x, room.tail[0].x);
}

// A balloon at a control points at the control's edge on its own side, whichever side its middle
// chooses, and covers none of it, so that a short button's text stays whole under the tail.
TEST(BalloonLayout, AtAControlTheTipSitsOnTheEdgeFacingTheBalloon)
{
    const BalloonMargins m = BalloonMarginsFor(47);
    struct Case {
        RECT control;
        bool above;
    };
    const Case cases[] = {
        {{760, 900, 840, 922}, true},    // lower half
        {{760, 100, 840, 122}, false},   // upper half
        {{760, 530, 840, 560}, true},    // across the middle, its middle below it
        {{760, 520, 840, 550}, false},   // across the middle, its middle above it
        {{5, 700, 45, 722}, true},       // at the monitor's left edge
    };
    for (const Case& c : cases) {
        // Names the failing case by its control's top edge, which differs in each row.
        SCOPED_TRACE(c.control.top);
        const BalloonGeometry g = LayoutBalloonAtControlOnMonitor(220, 47, c.control, kScreen, m, 0);
        EXPECT_EQ(g.tail_at_bottom, c.above);
        EXPECT_EQ(g.window.left + g.tail[0].x, (c.control.left + c.control.right) / 2);
        EXPECT_EQ(g.window.top + g.tail[0].y, c.above ? c.control.top : c.control.bottom);
        // Touching the control's edge is allowed; overlapping it is not.
        EXPECT_TRUE(c.above ? g.window.bottom <= c.control.top : g.window.top >= c.control.bottom);
    }
    // Here 200 pixels are free above the control; the next control has only 20, fewer than the 47
    // needed, so its balloon starts at the lower edge, 42.
    const BalloonGeometry room = LayoutBalloonAtControlFree(220, 47, RECT{300, 200, 380, 222}, m, 0);
    EXPECT_TRUE(room.tail_at_bottom);
    EXPECT_EQ(room.window.bottom, 200);
    const BalloonGeometry none = LayoutBalloonAtControlFree(220, 47, RECT{300, 20, 380, 42}, m, 0);
    EXPECT_FALSE(none.tail_at_bottom);
    EXPECT_EQ(none.window.top, 42);
}
