/*
 * Checks a grid control's geometry, hit testing and paint order on real windows. The fixture opens
 * a host, and Make places a grid of known size in it; the tests then ask for rectangles and hits,
 * or photograph the host and look at pixels and at the log of drawing calls. Each test destroys
 * its grid's window at its end, before the grid object and the host go.
 */
#include "CTsAccel.h"
#include "WindowShot.h"

#include "ui/CStatic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the grid asks it to paint.
class RecordingGrid : public CTsAccel {
public:
    // One entry for each drawing hook the grid called, in call order, so the order of painting can
    // be compared as a whole.
    std::vector<std::string> calls;
    std::vector<RECT> cells;

protected:
    void DrawCell(CDC*, int column, int row, const RECT* cell) override
    {
        calls.push_back("cell " + std::to_string(column) + "," + std::to_string(row));
        cells.push_back(*cell);
    }
    void DrawColumnHeader(CDC*, int column, const RECT*) override { calls.push_back("column " + std::to_string(column)); }
    void DrawRowHeader(CDC*, int row, const RECT*) override { calls.push_back("row " + std::to_string(row)); }
    void DrawOverlay(CDC*) override { calls.push_back("overlay"); }
};

class CellGrid : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 300, nullptr, nullptr));
    }
    void TearDown() override { host.DestroyWindow(); }

    // A 24 x 8 grid with a 99-pixel row-header column and a 25-pixel header strip.
    void Make(RecordingGrid& grid, int width, int columns = 24, int rows = 8)
    {
        // The grid takes over a window that already exists. Detach makes maker give up the handle,
        // so maker can go out of scope without destroying the window the grid now uses.
        CStatic maker;
        // 25 + 8 * 20 = 185 pixels high, so eight rows come out at exactly 20 pixels each.
        ASSERT_TRUE(maker.Create(L"", WS_CHILD | WS_VISIBLE, RECT{0, 0, width, 25 + 8 * 20}, &host, 100));
        // Counts and header sizes are set before the grid has a window, so its first paint already
        // works with them.
        grid.SetColumnCount(columns);
        grid.SetRowCount(rows);
        grid.SetHeaderWidth(99);
        grid.SetHeaderHeight(25);
        ASSERT_TRUE(grid.SubclassWindow(maker.Detach()));
    }

    CWnd host;
};

} // namespace

TEST_F(CellGrid, LeftoverPixelsWidenTheFirstColumns)
{
    struct Case {
        int width;
        std::vector<int> widths;  // of columns 0, 1, 2, 3 and 23
    };
    // Of 747 pixels 99 go to the row headers, and 648 / 24 is exactly 27. At 750 the division
    // leaves 3 pixels over, which columns 0, 1 and 2 take one each.
    const Case cases[] = {
        {747, {27, 27, 27, 27, 27}},
        {750, {28, 28, 28, 27, 27}},
    };
    for (const Case& c : cases) {
        RecordingGrid grid;
        Make(grid, c.width);
        std::vector<int> widths;
        for (int column : {0, 1, 2, 3, 23}) {
            const RECT r = grid.GetCellRangeRect(column, 0, column, 0);
            widths.push_back(r.right - r.left);
        }
        EXPECT_EQ(widths, c.widths) << c.width;
        // No leftover pixel is lost: 99 + 3 * 28 + 21 * 27 = 750, the grid's right edge.
        EXPECT_EQ(grid.GetCellRangeRect(23, 7, 23, 7).right, c.width);
        grid.DestroyWindow();
    }
}

TEST_F(CellGrid, RangeRectanglesAndHitTests)
{
    RecordingGrid grid;
    Make(grid, 750);
    // The two corners may come in either order and must give the same rectangle.
    const RECT forward = grid.GetCellRangeRect(3, 1, 5, 2);
    const RECT backward = grid.GetCellRangeRect(5, 2, 3, 1);
    EXPECT_EQ(forward.left, backward.left);
    EXPECT_EQ(forward.top, backward.top);
    EXPECT_EQ(forward.right, backward.right);
    EXPECT_EQ(forward.bottom, backward.bottom);
    // Columns 0 to 2 are 28 wide, so column 3 starts at 99 + 84 = 183; columns 3 to 5 are 27 wide
    // and end at 264.
    EXPECT_EQ(forward.left, 99 + 3 * 28);
    EXPECT_EQ(forward.top, 25 + 20);
    EXPECT_EQ(forward.right, 99 + 3 * 28 + 3 * 27);
    EXPECT_EQ(forward.bottom, 25 + 3 * 20);
    // One corner outside columns 0 to 23 or rows 0 to 7 gives an empty rectangle, not one clipped
    // to the grid.
    for (const RECT r : {grid.GetCellRangeRect(-1, 0, 2, 2), grid.GetCellRangeRect(0, 0, 24, 2),
                         grid.GetCellRangeRect(0, 8, 2, 2), grid.GetCellRangeRect(0, 0, 2, -1)})
        EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);

    struct Case {
        int x;
        int column;
    };
    // Column 0 covers 99 to 126 and column 3 starts at 183. The right edge itself, 750, still
    // counts as column 23.
    const Case columns[] = {
        {98, -1}, {99, 0}, {126, 0}, {127, 1}, {182, 2}, {183, 3}, {209, 3}, {210, 4}, {749, 23}, {750, 23}, {751, -1},
    };
    for (const Case& c : columns)
        EXPECT_EQ(grid.ColumnFromX(c.x), c.column) << c.x;
    EXPECT_EQ(grid.RowFromY(25 + 8 * 20), 7);

    // x = 130 lies in column 1, but y = 10 is inside the 25-pixel header strip, so no cell is hit
    // and only the column header answers.
    const auto header_point = grid.CellFromPoint(130, 10);
    EXPECT_EQ(header_point.first, -1);
    EXPECT_EQ(header_point.second, -1);
    EXPECT_EQ(grid.HitTestColumnHeader(130, 10), 1);
    EXPECT_EQ(grid.HitTestColumnHeader(130, 40), -1);
    EXPECT_EQ(grid.HitTestRowHeader(50, 50), 1);
    const auto cell = grid.CellFromPoint(130, 50);
    EXPECT_EQ(cell.first, 1);
    EXPECT_EQ(cell.second, 1);
    grid.DestroyWindow();
}

TEST_F(CellGrid, CellsNarrowerThanAPixelAnswerNothing)
{
    RecordingGrid grid;
    Make(grid, 110);  // 11 pixels for 24 columns
    EXPECT_EQ(grid.ColumnFromX(100), -1);
    EXPECT_EQ(grid.HitTestColumnHeader(100, 5), -1);
    EXPECT_EQ(grid.CellFromPoint(100, 50).first, -1);
    // The rows keep their 20 pixels, so (50 - 25) / 20 = 1 still holds while the columns have less
    // than one pixel each.
    EXPECT_EQ(grid.RowFromY(50), 1);
    grid.DestroyWindow();
}

TEST_F(CellGrid, PaintsHeadersThenCellsColumnByColumnThenTheOverlay)
{
    RecordingGrid grid;
    Make(grid, 400, 2, 2);
    const WindowShot shot(host.GetSafeHwnd());
    const std::vector<std::string> expected = {"column 0", "column 1", "row 0",    "row 1",
                                               "cell 0,0", "cell 0,1", "cell 1,0", "cell 1,1", "overlay"};
    // Each paint (the photograph may cause several) goes in this order.
    ASSERT_GE(grid.calls.size(), expected.size());
    // Four headers, four cells and the overlay make nine calls, so the last nine entries are one
    // whole paint.
    EXPECT_EQ(std::vector<std::string>(grid.calls.end() - 9, grid.calls.end()), expected);
    EXPECT_EQ(shot.At(99, 100), 0x7D7D7Du);   // the first column line
    EXPECT_EQ(shot.At(300, 25), 0x7D7D7Du);   // the first row line
    // Inside cell 0,0. The recording override draws nothing there, so the grid's own background
    // shows.
    EXPECT_EQ(shot.At(120, 40), 0xFFFFFFu);
    grid.DestroyWindow();

    RecordingGrid empty;
    // With no columns and no rows there is nothing to divide the area by, yet the overlay is still
    // asked for.
    Make(empty, 400, 0, 0);
    const WindowShot bare(host.GetSafeHwnd());
    ASSERT_FALSE(empty.calls.empty());
    // The number of paints is not fixed, so the expected list is made as long as the log.
    EXPECT_EQ(empty.calls, std::vector<std::string>(empty.calls.size(), "overlay"));
    // Only the outline's top and left lines: no column or row lines.
    EXPECT_EQ(bare.At(200, 0), 0x7D7D7Du);
    EXPECT_EQ(bare.At(0, 100), 0x7D7D7Du);
    EXPECT_EQ(bare.At(99, 100), 0xFFFFFFu);
    EXPECT_EQ(bare.At(200, 25), 0xFFFFFFu);
    empty.DestroyWindow();
}
