/*
 * Exercises a report list that keeps a colour for each row beside the control's own rows. The
 * fixture puts a subclassed list with two columns in a popup window; the tests then change it by
 * calls or mouse messages and read back colours, selection, assertion reports or grabbed pixels.
 * The rule underneath is that the colour list and the rows stay equal in number and order through
 * inserting, deleting and sorting.
 */
#include "CListCtrlEx.h"

#include "assert_error.h"

#include "ui/qt_windows.h"

#include <QColor>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr COLORREF kRed = RGB(250, 200, 200);
constexpr COLORREF kGreen = RGB(200, 250, 200);
constexpr COLORREF kBlue = RGB(200, 200, 250);
constexpr COLORREF kGrey = RGB(220, 220, 220);

// Qt packs a pixel with red above blue while COLORREF has red in the lowest byte, so the channels
// are moved one by one before comparing.
COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QColor c = QColor::fromRgba(image.pixel(x, y));
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class RowColourListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 320, 300, nullptr, nullptr));
        // For a child window the menu argument carries the control id, here 4. The native control
        // is created first and then subclassed, so that its messages pass through list_.
        HWND window = CreateWindowExW(0, L"SysListView32", L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 300, 280,
                                      host_.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(4)), nullptr, nullptr);
        ASSERT_TRUE(list_.SubclassWindow(window));
        list_.InsertColumn(0, L"Name", LVCFMT_LEFT, 120);
        list_.InsertColumn(1, L"Value", LVCFMT_LEFT, 120);
    }

    // The middle of the row in client coordinates, well away from its edges. The row must exist.
    int RowY(int row)
    {
        CRect r;
        list_.GetItemRect(row, &r, LVIR_BOUNDS);
        return r.top + r.Height() / 2;
    }

    void Fill(int rows)
    {
        for (int i = 0; i < rows; ++i)
            list_.InsertItem(i, (L"row " + std::to_wstring(i)).c_str(), kGrey);
    }

    // -1 starts the search before the first row, so the result is in ascending order; a negative
    // return ends it.
    std::vector<int> Selected()
    {
        std::vector<int> rows;
        for (int i = list_.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list_.GetNextItem(i, LVNI_SELECTED))
            rows.push_back(i);
        return rows;
    }

    CWnd host_;
    CListCtrlEx list_;
};

TEST_F(RowColourListTest, ChecksFailWithTheirExpressionAndLine)
{
    struct Case {
        std::function<void(CListCtrlEx&)> act;
        const char* expression;
        int line;
    };
    // Two coloured rows and a third added behind the colours' back.
    auto uneven = [](CListCtrlEx& list) { list.CListCtrl::InsertItem(2, L"plain"); };
    // With two coloured rows, inserting at 2 would append and 3 is the first refused index. After
    // uneven there are three rows and two colours: index 2 fails the range check, while 0 and 1
    // pass it and reach the comparison of sizes. The last number is the source position each
    // report must contain, so it has to follow when those checks move.
    const Case cases[] = {
        {[](CListCtrlEx& l) { l.InsertItem(-1, L"x", kRed); }, "nItem >= 0", 190},
        {[](CListCtrlEx& l) { l.InsertItem(3, L"x", kRed); }, "nItem <= m_itemColorList.size()", 191},
        {[&](CListCtrlEx& l) { uneven(l); l.DeleteItem(2); }, "nItem < m_itemColorList.size()", 209},
        {[](CListCtrlEx& l) { l.SetItemColor(-1, kRed); }, "nItem >= 0", 122},
        {[](CListCtrlEx& l) { l.SetItemColor(2, kRed); }, "nItem < m_itemColorList.size()", 123},
        {[&](CListCtrlEx& l) { uneven(l); l.SetItemColor(0, kRed); }, "m_itemColorList.size() == GetItemCount()", 124},
        {[](CListCtrlEx& l) { l.GetItemColor(-1); }, "nItem >= 0", 133},
        {[](CListCtrlEx& l) { l.GetItemColor(2); }, "nItem < m_itemColorList.size()", 134},
        {[&](CListCtrlEx& l) { uneven(l); l.GetItemColor(1); }, "m_itemColorList.size() == GetItemCount()", 135},
    };
    for (const Case& c : cases) {
        // Clearing the rows and colours removes the mismatch that uneven left, so each case starts
        // from two of both.
        list_.DeleteAllItems();
        Fill(2);
        try {
            c.act(list_);
            ADD_FAILURE() << "no assertion for " << c.line;
        } catch (const assert_error& error) {
            const std::string report = error.what();
            EXPECT_NE(report.find(c.expression), std::string::npos) << report;
            EXPECT_NE(report.find("ListCtrlEx"), std::string::npos);
            EXPECT_NE(report.find(std::to_string(c.line)), std::string::npos) << report;
        }
    }
}

TEST_F(RowColourListTest, ColoursFollowInsertionsDeletionsAndARefusedInsert)
{
    // The colours go red, then green and red, then green, red and blue.
    EXPECT_EQ(list_.InsertItem(0, L"a", kRed), 0);
    EXPECT_EQ(list_.InsertItem(0, L"b", kGreen), 0);
    EXPECT_EQ(list_.InsertItem(2, L"c", kBlue), 2);
    LVITEMW refused{};
    refused.mask = LVIF_TEXT;
    refused.iItem = 1;
    refused.iSubItem = 1;  // a row cannot be inserted as a subitem
    EXPECT_EQ(list_.InsertItem(&refused, kGrey), -1);
    // Had the refused insert left its colour behind, kGrey would sit at index 1 and push red and
    // blue down.
    EXPECT_EQ(list_.GetItemColor(0), kGreen);
    EXPECT_EQ(list_.GetItemColor(1), kRed);
    EXPECT_EQ(list_.GetItemColor(2), kBlue);
    EXPECT_TRUE(list_.DeleteItem(1));
    EXPECT_EQ(list_.GetItemColor(1), kBlue);
    // Row 5 does not exist at all, so this returns false; a row that exists without a colour
    // raises the assertion tested above.
    EXPECT_FALSE(list_.DeleteItem(5));
    EXPECT_TRUE(list_.DeleteAllItems());
    EXPECT_EQ(list_.InsertItem(0, L"again", kRed), 0);
    // A colour left over from before the clearing would make the sizes differ and raise an
    // assertion here.
    EXPECT_EQ(list_.GetItemColor(0), kRed);
}

int CALLBACK ByData(LPARAM a, LPARAM b, LPARAM)
{
    // The difference is narrowed to int, which suits the values 0 to 3 used here.
    return static_cast<int>(a - b);
}

TEST_F(RowColourListTest, SortingCarriesEachRowsColourEvenWhenItemDataRepeat)
{
    // Two rows share the data 0, so a colour looked up by item data would give both the same one.
    // They must keep green and grey, in the order they were inserted.
    const struct {
        LPARAM data;
        COLORREF colour;
    } rows[] = {{3, kRed}, {0, kGreen}, {2, kBlue}, {0, kGrey}};
    for (int i = 0; i < 4; ++i)
        list_.InsertItem(LVIF_TEXT | LVIF_PARAM, i, std::to_wstring(i).c_str(), 0, 0, 0, rows[i].data, rows[i].colour);
    ASSERT_TRUE(list_.SortItems(&ByData, 0));
    const COLORREF expected[] = {kGreen, kGrey, kBlue, kRed};
    const LPARAM data[] = {0, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list_.GetItemColor(i), expected[i]) << i;
        EXPECT_EQ(static_cast<LPARAM>(list_.GetItemData(i)), data[i]) << i;
    }
    // The text proves that the whole row moved: "3" was inserted last, with the grey that row 1
    // now has.
    EXPECT_EQ(list_.GetItemText(1, 0), L"3");
    EXPECT_FALSE(list_.SortItems(nullptr, 0));
}

TEST_F(RowColourListTest, DraggingSelectsTheRangeFromTheAnchor)
{
    Fill(12);
    const int x = 30;
    list_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x, RowY(5)));
    struct Step {
        int row;
        std::vector<int> selected;
    };
    // Row 5 is the anchor. Moving back from 8 to 6 drops rows 7 and 8, and crossing the anchor to
    // 3 turns the range round to 3 to 5.
    const Step steps[] = {
        {6, {5, 6}},
        {8, {5, 6, 7, 8}},
        {6, {5, 6}},
        {3, {3, 4, 5}},
        {7, {5, 6, 7}},
    };
    for (const Step& step : steps) {
        list_.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(x, RowY(step.row)));
        EXPECT_EQ(Selected(), step.selected) << "to row " << step.row;
    }
    list_.SendMessage(WM_LBUTTONUP, 0, At(x, RowY(7)));
    // A press below the last row keeps the anchor where the last press put it.
    list_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x, 270));
    list_.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(x, RowY(9)));
    // Rows 5 to 7 are not selected again: the earlier drag ended at 7, and the move to 9 adds only
    // the rows beyond it.
    EXPECT_EQ(Selected(), (std::vector<int>{8, 9}));  // the press cleared the selection, the anchor stayed at 5
}

TEST_F(RowColourListTest, SelectedRowShowsTheSelectedColourWithComplementedTextAndHeaderHasItsGradient)
{
    list_.InsertItem(0, L"WWWWWWWW", kRed);
    list_.InsertItem(1, L"WWWWWWWW", kGreen);
    list_.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    CWnd* header = list_.GetHeaderCtrl();
    // A height of 20 makes y 19 the last line of the gradient checked below.
    header->MoveWindow(0, 0, 300, 20);
    const QImage shot = platform::ui::GrabWindow(list_.m_hWnd);
    // x 2 lies left of the text, so it shows bare background; x 200 is in the empty second column,
    // so the selected colour must span the row.
    EXPECT_EQ(PixelAt(shot, 2, RowY(0)), kRed);
    EXPECT_EQ(PixelAt(shot, 2, RowY(1)), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(PixelAt(shot, 200, RowY(1)), GetSysColor(COLOR_ACTIVECAPTION));
    int white = 0;
    // Glyph edges are blended, so the scan covers the text area and asks only for some nearly
    // white pixels.
    for (int x = 6; x < 110; ++x) {
        for (int y = RowY(1) - 4; y <= RowY(1) + 4; ++y) {
            const COLORREF c = PixelAt(shot, x, y);
            white += GetRValue(c) > 240 && GetGValue(c) > 240 && GetBValue(c) > 240 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 0);  // black list text becomes white on a selected row
    // Selection changes the painting, not the stored colour.
    EXPECT_EQ(list_.GetItemColor(1), kGreen);

    // Each line is 8 darker than the one above in every channel: red goes from 249 to 249 - 19 x 8
    // = 97 at y 19.
    EXPECT_EQ(PixelAt(shot, 60, 0), RGB(249, 250, 255));
    EXPECT_EQ(PixelAt(shot, 60, 1), RGB(241, 242, 247));
    EXPECT_EQ(PixelAt(shot, 60, 19), RGB(97, 98, 103));
    EXPECT_EQ(PixelAt(shot, 280, 19), RGB(97, 98, 103));  // the filler right of the last column
}

TEST_F(RowColourListTest, HeaderColumnUnderThePointerDarkensWhileTheButtonIsHeld)
{
    CWnd* header = list_.GetHeaderCtrl();
    header->MoveWindow(0, 0, 300, 20);
    // x 30 falls in the first column, 0 to 119. The cursor is placed in screen coordinates, the
    // message carries the same point in client coordinates.
    CPoint pointer(30, 5);
    header->ClientToScreen(&pointer);
    SetCursorPos(pointer.x, pointer.y);
    header->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(30, 5));
    QImage shot = platform::ui::GrabWindow(header->m_hWnd);
    EXPECT_EQ(PixelAt(shot, 60, 0), RGB(139, 119, 101));
    EXPECT_EQ(PixelAt(shot, 180, 0), RGB(249, 250, 255));  // the other column keeps its colour
    header->SendMessage(WM_LBUTTONUP, 0, At(30, 5));
    shot = platform::ui::GrabWindow(header->m_hWnd);
    EXPECT_EQ(PixelAt(shot, 60, 0), RGB(249, 250, 255));
}

}  // namespace
