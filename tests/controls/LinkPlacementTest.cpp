/*
 * Checks where PlaceLink puts a row, a staircase or a column of links. Each rectangle is computed
 * from the one before, so the tests feed every result into the next call.
 */
#include "LinkPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<RECT> Place(int layout, int count, const RECT& client)
{
    std::vector<RECT> rects;
    RECT previous{0, 0, 0, 0};
    for (int n = 0; n < count; ++n) {
        previous = PlaceLink(n, previous, layout, client);
        rects.push_back(previous);
    }
    return rects;
}

} // namespace

TEST(LinkPlacement, LayoutsPlaceLinksByThePreviousOne)
{
    const RECT client{0, 0, 600, 300};
    struct Case {
        int layout;
        POINT third;
    };
    // Links are 120 x 21 with gaps of 10 and 8. Layout 0 wraps the third to x = 80, y = 60 + 21 +
    // 8 = 89; layout 1 gives x = 80 + 2 * 130 = 340; layout 2 gives y = 60 + 2 * 29 = 118.
    for (const Case& c : {Case{0, {80, 89}}, Case{1, {340, 60}}, Case{2, {80, 118}}}) {
        const std::vector<RECT> r = Place(c.layout, 3, client);
        EXPECT_EQ(r[0].left, 80);
        EXPECT_EQ(r[0].top, 60);
        EXPECT_EQ(r[2].left, c.third.x) << c.layout;
        EXPECT_EQ(r[2].top, c.third.y) << c.layout;
        EXPECT_EQ(r[2].right - r[2].left, 120);
        EXPECT_EQ(r[2].bottom - r[2].top, 21);
    }
    EXPECT_EQ(Place(0, 2, client)[1].left, 210);
}

TEST(LinkPlacement, ALinkThatDoesNotFitIsEmptyAndTheNextStartsFromThere)
{
    // 200 wide: the second link of a row (210..330) does not fit.
    const std::vector<RECT> r = Place(0, 3, RECT{0, 0, 250, 300});
    EXPECT_EQ(r[1].right, 0);
    // The empty rectangle ends at y = 0, so the next row starts at 0 + 8.
    EXPECT_EQ(r[2].left, 80);
    EXPECT_EQ(r[2].top, 8);
    // A second link would fit in 400 pixels (210 to 330), so it is the unknown layout that gives
    // the empty rectangle.
    EXPECT_EQ(PlaceLink(1, r[0], 7, RECT{0, 0, 400, 300}).right, 0);
}
