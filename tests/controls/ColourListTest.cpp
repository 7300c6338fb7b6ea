/*
 * Checks a list control with coloured cells and a header of its own, by photographing real windows
 * and reading pixels. The fixture subclasses a report-style list inside a host; the tests add
 * columns and rows, set colours or heights, and grab the list or its header again after each
 * change they want to see.
 */
#include "CHeaderCtrlEx.h"
#include "CListCtrlCl.h"

#include "ui/qt_windows.h"

#include <QColor>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each differs from the others and from white by at least 50 in some channel, so a colour taken
// from the wrong source shows.
constexpr COLORREF kPink = RGB(250, 200, 200);
constexpr COLORREF kMint = RGB(200, 250, 200);
constexpr COLORREF kSky = RGB(200, 200, 250);

COLORREF PixelAt(const QImage& image, int x, int y)
{
    // The alpha is dropped and the channels are put in COLORREF order, so the result compares
    // directly with RGB and GetSysColor values.
    const QColor c = QColor::fromRgba(image.pixel(x, y));
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

// Exposes the header's window for the tests.
class ColourList : public CListCtrlCl {
public:
    HWND Header() const { return m_header.m_hWnd; }
    CHeaderCtrlCl& HeaderObject() { return m_header; }
};

class ColourListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 420, 300, nullptr, nullptr));
        HWND window = CreateWindowExW(0, L"SysListView32", L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 400, 280,
                                      host_.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(6)), nullptr, nullptr);
        ASSERT_TRUE(list_.SubclassWindow(window));
    }

    void Fill()
    {
        // The two columns take 200 of the list's 400 pixels, which leaves the right half of the
        // header as filler without a title.
        list_.InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
        list_.InsertColumn(1, L"Value", LVCFMT_LEFT, 100);
        for (int i = 0; i < 5; ++i) {
            list_.InsertItem(i, (L"r" + std::to_wstring(i)).c_str());
            list_.SetItemText(i, 1, L"v");
        }
    }

    int HeaderHeight() const
    {
        CRect r;
        ::GetWindowRect(list_.Header(), &r);
        return r.Height();
    }

    // A pixel inside cell (row, column), away from its text.
    COLORREF CellPixel(const QImage& shot, int row, int column)
    {
        CRect cell;
        list_.GetSubItemRect(row, column, LVIR_LABEL, cell);
        return PixelAt(shot, cell.right - 4, cell.top + 2);
    }

    CWnd host_;
    ColourList list_;
};

TEST_F(ColourListTest, HeaderGradientFallsEightPerRowAndStopsAtZero)
{
    Fill();
    // The factor waits for a layout, which the row height call below brings. 19 * 2 = 38 pixels
    // then cover the 31 rows examined.
    list_.SetHeaderHeight(2.0F);
    list_.SetRowHeight(20);
    const QImage shot = platform::ui::GrabWindow(list_.Header());
    ASSERT_GE(shot.height(), 31);
    for (int y = 0; y < 31; ++y) {
        // Each channel stops at 0 by itself: red is 3 at y = 21 and 0 from 22 on, while blue is
        // still 3 at y = 29 and reaches 0 at y = 30, the last row looked at.
        const COLORREF expected = RGB(std::max(0, 171 - 8 * y), std::max(0, 199 - 8 * y), std::max(0, 235 - 8 * y));
        EXPECT_EQ(PixelAt(shot, 60, y), expected) << "row " << y;
        EXPECT_EQ(PixelAt(shot, 390, y), expected) << "filler row " << y;
    }
}

TEST_F(ColourListTest, HeightFactorAppliesAtTheNextLayoutAndRowsStartBelowIt)
{
    Fill();
    EXPECT_EQ(HeaderHeight(), 19);
    list_.SetHeaderHeight(1.5F);
    EXPECT_EQ(HeaderHeight(), 19);  // not before the next layout
    list_.SetRowHeight(0);          // asks the list to lay itself out again, keeping its rows
    // 19 * 1.5 = 28.5, cut to 28.
    EXPECT_EQ(HeaderHeight(), 28);
    CRect row;
    list_.GetItemRect(0, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.top, 28);
    const int own = row.Height();
    list_.SetRowHeight(30);
    list_.GetItemRect(1, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.Height(), 30);
    // Row 1 starts after the 28-pixel header and one row of 30.
    EXPECT_EQ(row.top, 58);
    list_.SetRowHeight(0);
    list_.GetItemRect(0, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.Height(), own);  // 0 leaves the list's own height
}

TEST_F(ColourListTest, CellColoursWinOverColumnColoursAndTheFirstSetStays)
{
    Fill();
    list_.SetColColor(1, kPink);
    // SetItemColor takes the column first, CellPixel the row first: this is the cell read back
    // below as (2, 1).
    list_.SetItemColor(1, 2, kMint);
    list_.SetItemColor(0, 3, kMint);
    list_.SetItemColor(0, 3, kSky);  // unseen: the first entry is found first
    QImage shot = platform::ui::GrabWindow(list_.m_hWnd);
    EXPECT_EQ(CellPixel(shot, 1, 1), kPink);
    EXPECT_EQ(CellPixel(shot, 2, 1), kMint);
    EXPECT_EQ(CellPixel(shot, 3, 0), kMint);
    EXPECT_EQ(CellPixel(shot, 0, 0), RGB(255, 255, 255));
    // Clearing drops the cell entries but keeps the column colours, so cell (3, 0) can take a new
    // colour and column 1 falls back to pink.
    list_.ClearColorList();
    list_.SetItemColor(0, 3, kSky);
    shot = platform::ui::GrabWindow(list_.m_hWnd);
    EXPECT_EQ(CellPixel(shot, 3, 0), kSky);
    EXPECT_EQ(CellPixel(shot, 2, 1), kPink);  // the cell colour went with the clearing
    // A row colour wins over the pink of column 1, and in row 0 the selection wins over that pink
    // too.
    list_.SetRowColor(4, kSky);
    list_.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    shot = platform::ui::GrabWindow(list_.m_hWnd);
    EXPECT_EQ(CellPixel(shot, 4, 1), kSky);
    EXPECT_EQ(CellPixel(shot, 0, 1), GetSysColor(COLOR_HIGHLIGHT));
}

// The leftmost column of a rectangle that holds a pixel darker than `darkest` (text), or -1.
int FirstInk(const QImage& shot, const CRect& cell, int darkest = 100)
{
    // Going through x outside and y inside makes the first hit the leftmost ink, at whatever
    // height it lies.
    for (int x = cell.left; x < cell.right; ++x) {
        for (int y = cell.top; y < cell.bottom; ++y) {
            if (qGray(shot.pixel(x, y)) < darkest)
                return x;
        }
    }
    return -1;
}

TEST_F(ColourListTest, ColumnsAlignTheirTitlesAndCellsByTheirCode)
{
    list_.InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
    list_.InsertColumn(1, L"Value", LVCFMT_LEFT, 100);
    list_.InsertColumn(5, L"Odd", 0x0800, 150);  // past the titles: appended, an unknown format centres
    ASSERT_EQ(::SendMessageW(list_.Header(), HDM_GETITEMCOUNT, 0, 0), 3);
    list_.InsertItem(0, L"i");
    // The column inserted at 5 ended up at index 2, and its cells are reached by that index.
    list_.SetItemText(0, 2, L"i");
    const QImage shot = platform::ui::GrabWindow(list_.m_hWnd);
    CRect cell;
    list_.GetSubItemRect(0, 2, LVIR_LABEL, cell);
    const int ink = FirstInk(shot, cell);
    // The column is 150 wide, so a centred narrow letter lies near 75, well past 50.
    EXPECT_GT(ink, cell.left + 50);  // centred, not at the left edge
    list_.GetSubItemRect(0, 0, LVIR_LABEL, cell);
    const int left_ink = FirstInk(shot, cell);
    EXPECT_GE(left_ink, cell.left + 3);
    EXPECT_LT(left_ink, cell.left + 12);
    const QImage header = platform::ui::GrabWindow(list_.Header());
    // The third column spans 200 to 350. At y = 12 the gradient is RGB(75, 103, 139), a grey of
    // 99, which the default limit of 100 would take for text; 40 keeps it out.
    const int title = FirstInk(header, CRect(202, 0, 350, 13), 40);  // above the gradient's dark rows
    EXPECT_GT(title, 240);  // "Odd" centred over the third column
}

TEST_F(ColourListTest, APageMaySubclassTheHeaderAgain)
{
    Fill();
    HWND header = list_.Header();
    // The list's header object must let go of the window before another object can take it over,
    // so the handle is fetched first.
    ASSERT_EQ(list_.HeaderObject().UnsubclassWindow(), header);
    CHeaderCtrlEx other;
    ASSERT_TRUE(other.SubclassWindow(header));
    const QImage shot = platform::ui::GrabWindow(header);
    // The list's own header would show RGB(171, 199, 235) in its top row, so this pixel tells the
    // two painters apart.
    EXPECT_EQ(PixelAt(shot, 60, 0), RGB(249, 250, 255));  // the other header's painting
}

}  // namespace
