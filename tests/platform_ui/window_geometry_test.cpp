/*
 * Checks how window, client and screen coordinates relate, using a bordered popup and a child with
 * a client edge. Each test starts from the same two rectangles, so the expected numbers follow
 * from the border widths. Later tests resize, show and reparent the child and read the result back
 * through the same calls.
 */
#include "ui/CWnd.h"

#include <gtest/gtest.h>

namespace {

class WindowGeometryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Created without WS_VISIBLE, which the visibility test relies on.
        ASSERT_TRUE(top_.CreateEx(0, nullptr, L"", WS_POPUP | WS_BORDER, 100, 50, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(child_.CreateEx(WS_EX_CLIENTEDGE, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(10, 20, 110, 70), &top_, 5));
    }

    CWnd top_;
    CWnd child_;
};

TEST_F(WindowGeometryTest, RectanglesIncludeTheFrameAndClientStartsAtZero)
{
    CRect window;
    top_.GetWindowRect(&window);
    EXPECT_EQ(window, CRect(100, 50, 400, 250));
    CRect client;
    top_.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 298, 198));  // one-pixel border

    // The child sits in the parent's client area, which starts inside the border.
    child_.GetWindowRect(&window);
    // The parent's client area starts at (101, 51), so the child at (10, 20) lands on screen at
    // (111, 71).
    EXPECT_EQ(window, CRect(111, 71, 211, 121));
    child_.GetClientRect(&client);
    // The 100 x 50 child loses two pixels on each side, leaving 96 x 46.
    EXPECT_EQ(client, CRect(0, 0, 96, 46));  // two-pixel client edge
}

TEST_F(WindowGeometryTest, PointsMapBetweenScreenAndClient)
{
    CPoint p(0, 0);
    child_.ClientToScreen(&p);
    EXPECT_EQ(p, CPoint(113, 73));
    child_.ScreenToClient(&p);
    EXPECT_EQ(p, CPoint(0, 0));
    CRect r;
    child_.GetWindowRect(&r);
    top_.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 20, 110, 70));
}

TEST_F(WindowGeometryTest, SetWindowPosHonoursNoMoveAndNoSize)
{
    child_.SetWindowPos(nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
    CRect r;
    child_.GetWindowRect(&r);
    top_.ScreenToClient(&r);
    // SWP_NOMOVE ignores the zero position, so only the size changes: 10 + 40 and 20 + 30 give the
    // far corner.
    EXPECT_EQ(r, CRect(10, 20, 50, 50));
    child_.SetWindowPos(nullptr, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    child_.GetWindowRect(&r);
    top_.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(5, 6, 45, 36));
}

TEST_F(WindowGeometryTest, VisibilityFollowsTheParentAndStylesChange)
{
    EXPECT_FALSE(child_.IsWindowVisible());  // the parent is hidden
    top_.ShowWindow(SW_SHOW);
    EXPECT_TRUE(child_.IsWindowVisible());
    EXPECT_TRUE(child_.GetStyle() & WS_VISIBLE);
    child_.EnableWindow(FALSE);
    EXPECT_FALSE(child_.IsWindowEnabled());
    EXPECT_TRUE(child_.ModifyStyle(0, SS_NOTIFY));
    EXPECT_TRUE(child_.GetStyle() & SS_NOTIFY);
}

TEST_F(WindowGeometryTest, SetParentKeepsTheClientPosition)
{
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr));
    EXPECT_EQ(child_.SetParent(&other), &top_);
    EXPECT_EQ(child_.GetParent(), &other);
    CRect r;
    child_.GetWindowRect(&r);
    // The new parent has no border and sits at the screen's origin, so the child's client position
    // and screen position are equal.
    EXPECT_EQ(r, CRect(10, 20, 110, 70));
    EXPECT_EQ(other.GetDlgItem(5), &child_);
    EXPECT_EQ(top_.GetDlgItem(5), nullptr);
}

}  // namespace
