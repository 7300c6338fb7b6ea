/*
 * Checks the pure geometry behind control placement and popup outlines, without creating a window.
 * One test completes layout rectangles from a current placement; the other two work out the
 * caption band and the rounded regions.
 */
#include "PopupShape.h"
#include "RectCompletion.h"

#include <gtest/gtest.h>

TEST(RectCompletion, OpenAxesKeepTheCurrentPlacement)
{
    const RECT current{30, 40, 130, 65};  // 100 x 25
    struct Case {
        RECT wanted;
        RECT placed;
    };
    // Each axis is decided alone. An end equal to its start moves the control and keeps its size;
    // an end before its start keeps the current placement on that axis. So 10, 20, 5, 40 stays at
    // 30 to 130 across but takes 20 to 40 down.
    const Case cases[] = {
        {{10, 20, 110, 60}, {10, 20, 110, 60}},   // complete: used as it is
        {{0, 0, -1, -1}, {30, 40, 130, 65}},      // unknown entry: stays
        {{10, 20, 10, 20}, {10, 20, 110, 45}},    // moves, keeps its size
        {{10, 20, 110, 20}, {10, 20, 110, 45}},   // width 100, height kept
        {{10, 20, 5, 40}, {30, 20, 130, 40}},     // keeps its horizontal placement
        {{10, 20, 10, 0}, {10, 40, 110, 65}},     // moves horizontally only
    };
    for (const Case& c : cases) {
        const RECT r = vudo::CompleteRect(c.wanted, current);
        EXPECT_EQ(r.left, c.placed.left);
        EXPECT_EQ(r.top, c.placed.top);
        EXPECT_EQ(r.right, c.placed.right);
        EXPECT_EQ(r.bottom, c.placed.bottom);
    }
}

TEST(PopupShape, CaptionBandSpansTheClientDownToTheTitle)
{
    const RECT band = vudo::CaptionBand(RECT{10, 5, 200, 30}, RECT{0, 0, 400, 300});
    EXPECT_EQ(band.left, 0);
    EXPECT_EQ(band.right, 400);
    EXPECT_EQ(band.top, 0);
    EXPECT_EQ(band.bottom, 30);
    EXPECT_EQ(vudo::CaptionBand(RECT{0, 0, 0, 0}, RECT{0, 0, 400, 300}).bottom, 0);
}

TEST(PopupShape, RegionTypesSquareOffTheOtherCorners)
{
    const vudo::RegionShape all = vudo::RoundShape(300, 200, 15, 15, vudo::RoundCorners::All);
    EXPECT_FALSE(all.has_square);
    // The rounded part reaches one past the width of 300.
    EXPECT_EQ(all.rounded.right, 301);
    const vudo::RegionShape top = vudo::RoundShape(300, 200, 15, 15, vudo::RoundCorners::Top);
    EXPECT_EQ(top.square.top, 100);
    EXPECT_EQ(top.square.bottom, 200);
    // The split is at half the height, rounded down: 201 / 2 = 100.
    const vudo::RegionShape bottom = vudo::RoundShape(300, 201, 15, 15, vudo::RoundCorners::Bottom);
    EXPECT_EQ(bottom.square.top, 0);
    EXPECT_EQ(bottom.square.bottom, 100);
    EXPECT_EQ(vudo::CaptionShape(300, 200).corner_w, 5);
}
