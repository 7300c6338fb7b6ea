/*
 * Checks a control that joins a header and a tree into a tree with columns, where an item's label
 * holds its column texts, each ended by a tab. The fixture creates it in a host that records every
 * notification, with columns of 120, 90 and 60 pixels. The tests then change labels, widths, fonts
 * or expansion and look at the parts' rectangles, pixels and hit results. Points given to the
 * control count from its own top, so the header's height is added to positions taken from the
 * tree.
 */
#include "CColumnTreeCtrl.h"

#include "ui/qt_windows.h"

#include <QColor>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QColor c = QColor::fromRgba(image.pixel(x, y));
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

class Host : public CWnd {
public:
    // filler_shown is read at the moment the notification arrives, so a test can tell whether the
    // control had finished its layout before its parent heard.
    struct Heard {
        UINT code;
        UINT_PTR id;
        bool filler_shown;
    };
    std::vector<Heard> heard;
    CColumnTreeCtrl* tree = nullptr;

protected:
    BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        // Child 4 is the filler, which stands beside the header when the tree has a vertical
        // scroll bar.
        HWND filler = ::GetDlgItem(tree->m_hWnd, 4);
        heard.push_back({header->code, header->idFrom, ::IsWindowVisible(filler) != FALSE});
        return CWnd::OnNotify(wparam, lparam, result);
    }
};

class ColumnTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 320, 200, nullptr, nullptr));
        // Set before the control is created, because OnNotify reads it for each notification the
        // host gets.
        host_.tree = &tree_;
        ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), &host_, 77));
        tree_.GetTreeCtrl().ModifyStyle(0, TVS_HASBUTTONS | TVS_LINESATROOT);
        // The columns add up to 270 of the control's 300 pixels, leaving 30 at the right that
        // belong to none.
        EXPECT_EQ(tree_.InsertColumn(0, L"Name", HDF_LEFT, 120), 0);
        EXPECT_EQ(tree_.InsertColumn(1, L"Address", HDF_LEFT, 90), 1);
        EXPECT_EQ(tree_.InsertColumn(2, L"State", HDF_RIGHT, 60), 2);
    }

    HTREEITEM Add(const wchar_t* label, HTREEITEM parent = TVI_ROOT)
    {
        return tree_.GetTreeCtrl().InsertItem(label, parent);
    }

    BOOL SetWidth(int column, int width)
    {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = width;
        // The result tells whether the header took the width; the tests see a refusal as FALSE
        // with the old width still in place.
        return tree_.GetHeaderCtrl().SetItem(column, &item);
    }

    int Width(int column)
    {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        tree_.GetHeaderCtrl().GetItem(column, &item);
        return item.cxy;
    }

    Host host_;
    CColumnTreeCtrl tree_;
};

TEST_F(ColumnTreeTest, SetItemTextReplacesOnePieceOfTheLabel)
{
    const HTREEITEM item = Add(L"A\tx\tC\t");
    tree_.SetItemText(item, 1, L"B");
    EXPECT_EQ(tree_.GetTreeCtrl().GetItemText(item), L"A\tB\tC\t");
    EXPECT_EQ(tree_.GetItemText(item, 2), L"C");
    // This label has only piece 0. Writing piece 2 puts in an empty piece 1, so the text still
    // falls under the third column.
    const HTREEITEM short_one = Add(L"A\t");
    tree_.SetItemText(short_one, 2, L"Z");
    EXPECT_EQ(tree_.GetTreeCtrl().GetItemText(short_one), L"A\t\tZ\t");
    EXPECT_EQ(tree_.GetItemText(short_one, 1), L"");
}

TEST_F(ColumnTreeTest, HeaderRefusesAFirstColumnBelowItsMinimumAndColumnsFillingTheHeader)
{
    // The minimum in force from the start lies above 80. The same width is accepted further down,
    // once the minimum has been lowered to 50.
    EXPECT_FALSE(SetWidth(0, 80));
    EXPECT_EQ(Width(0), 120);
    EXPECT_FALSE(SetWidth(1, 200));  // 120 + 200 reach the 300 of the header
    EXPECT_EQ(Width(1), 90);
    // 120 + 100 = 220 stays below the header's 300, so this one passes.
    EXPECT_TRUE(SetWidth(1, 100));
    EXPECT_EQ(Width(1), 100);
    tree_.SetFirstColumnMinWidth(50);
    EXPECT_TRUE(SetWidth(0, 80));
    EXPECT_TRUE(SetWidth(2, 400));  // the last column may grow
}

TEST_F(ColumnTreeTest, SeventeenthColumnIsRefused)
{
    // The fixture made columns 0 to 2, so the loop fills 3 to 15 and the header is then full at
    // 16.
    for (int i = 3; i < CColumnTreeCtrl::kMaxColumns; ++i)
        EXPECT_EQ(tree_.InsertColumn(i, L"c", HDF_LEFT, 10), i);
    EXPECT_EQ(tree_.InsertColumn(16, L"17th", HDF_LEFT, 10), -1);
    // A full header refuses a column in the middle just as it does at the end.
    EXPECT_EQ(tree_.InsertColumn(3, L"17th", HDF_LEFT, 10), -1);
    EXPECT_EQ(tree_.GetHeaderCtrl().GetItemCount(), 16);
}

TEST_F(ColumnTreeTest, HitTestTellsTheColumnUnderThePoint)
{
    const HTREEITEM item = Add(L"first\tsecond\tthird\t");
    CRect line;
    tree_.GetTreeCtrl().GetItemRect(item, &line, FALSE);
    CRect header;
    tree_.GetHeaderCtrl().GetWindowRect(&header);
    // The line's rectangle counts from the tree's top, which lies below the header. Three more
    // pixels put the point inside the line.
    const int y = header.Height() + line.top + 3;
    struct Case {
        int x;
        HTREEITEM item;
        UINT flags;
        int column;
    };
    // Column 0 covers 0 to 119, column 1 120 to 209 and column 2 210 to 269, so 290 hits nothing.
    const Case cases[] = {
        {130, item, TVHT_ONITEMLABEL, 1},
        {250, item, TVHT_ONITEMLABEL, 2},
        {290, nullptr, TVHT_NOWHERE, 0},  // right of the last column
    };
    for (const Case& c : cases) {
        UINT flags = 0;
        // Starting at -1 shows that a miss writes column 0 and does not leave the variable alone.
        int column = -1;
        EXPECT_EQ(tree_.HitTest(CPoint(c.x, y), &flags, &column), c.item) << c.x;
        EXPECT_EQ(flags, c.flags) << c.x;
        EXPECT_EQ(column, c.column) << c.x;
    }
}

TEST_F(ColumnTreeTest, PressInALaterColumnSelectsNothingWithoutFullRowSelect)
{
    const HTREEITEM item = Add(L"first\tsecond\tthird\t");
    CRect line;
    CCustomTreeChildCtrl& tree = tree_.GetTreeCtrl();
    tree.GetItemRect(item, &line, FALSE);
    // x = 150 lies in column 1. The message goes straight to the tree, so no header height is
    // added to y.
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, static_cast<WORD>(line.top + 3)));
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    tree.ModifyStyle(0, TVS_FULLROWSELECT);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, static_cast<WORD>(line.top + 3)));
    EXPECT_EQ(tree.GetSelectedItem(), item);
}

TEST_F(ColumnTreeTest, ExpansionBringingTheScrollBarRelaysBeforeTheParentHears)
{
    const HTREEITEM node = Add(L"node\t\t\t");
    // Collapsed, the tree shows one line; opened, its eleven lines no longer fit the control's 120
    // pixels, and the scroll bar has to come.
    for (int i = 0; i < 10; ++i)
        Add((L"child " + std::to_wstring(i) + L"\t\t\t").c_str(), node);
    HWND filler = ::GetDlgItem(tree_.m_hWnd, 4);
    EXPECT_FALSE(::IsWindowVisible(filler));
    // Forgets what creating and filling the tree sent, so the search below finds only this
    // expansion.
    host_.heard.clear();
    tree_.GetTreeCtrl().Expand(node, TVE_EXPAND);
    const auto expanded = std::find_if(host_.heard.begin(), host_.heard.end(),
                                       [](const Host::Heard& h) { return h.code == TVN_ITEMEXPANDEDW; });
    ASSERT_NE(expanded, host_.heard.end());
    // The parent gets the control's own id, not that of the tree inside it.
    EXPECT_EQ(expanded->id, 77u);
    EXPECT_TRUE(expanded->filler_shown);
    CRect header;
    tree_.GetHeaderCtrl().GetWindowRect(&header);
    // The header gives up exactly the scroll bar's width, which the filler then covers.
    EXPECT_EQ(header.Width(), 300 - GetSystemMetrics(SM_CXVSCROLL));
}

// The tree and its headers are made by the control, not by its dialog: the font the control is
// given reaches them, and the headers grow to hold it, the tree starting below them.
TEST_F(ColumnTreeTest, TheTreeAndItsHeadersDrawInTheControlsFont)
{
    const HTREEITEM item = Add(L"first\tsecond\tthird\t");
    CCustomTreeChildCtrl& tree = tree_.GetTreeCtrl();
    CRect header;
    tree_.GetHeaderCtrl().GetWindowRect(&header);
    const int line = tree.GetItemHeight();
    LOGFONTW description{};
    // A negative height asks for characters 30 pixels high, more than the lines and headers were
    // made for, so both must grow.
    description.lfHeight = -30;
    HFONT font = CreateFontIndirectW(&description);
    tree_.SetFont(font);
    EXPECT_EQ(tree_.GetFont(), font);
    EXPECT_EQ(tree.GetFont(), font);
    EXPECT_EQ(tree_.GetHeaderCtrl().GetFont(), font);
    EXPECT_EQ(::SendMessageW(::GetDlgItem(tree_.m_hWnd, 4), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
    EXPECT_GT(tree.GetItemHeight(), line);
    CRect taller;
    tree_.GetHeaderCtrl().GetWindowRect(&taller);
    EXPECT_GT(taller.Height(), header.Height());
    CRect below;
    tree.GetWindowRect(&below);
    // Both rectangles are in screen coordinates, so the edges can be compared directly.
    EXPECT_EQ(below.top, taller.bottom);
    CRect label;
    tree.GetItemRect(item, &label, FALSE);
    // Hit testing has to use the new header height as well, or this point would miss the item.
    EXPECT_EQ(tree_.HitTest(CPoint(130, taller.Height() + label.top + 3)), item);
    // The windows still use the font, so they go before it is deleted.
    tree_.DestroyWindow();
    DeleteObject(font);
}

TEST_F(ColumnTreeTest, DisabledTreeDrawsItsItemsOnTheButtonFace)
{
    const HTREEITEM item = Add(L"first\tsecond\tthird\t");
    // Only the outer control is disabled; the tree inside has to follow and change its background.
    tree_.EnableWindow(FALSE);
    CCustomTreeChildCtrl& tree = tree_.GetTreeCtrl();
    CRect label;
    tree.GetItemRect(item, &label, TRUE);
    const QImage shot = platform::ui::GrabWindow(tree.m_hWnd);
    // One pixel in from the label's corner is background, not text.
    EXPECT_EQ(PixelAt(shot, label.left + 1, label.top + 1), GetSysColor(COLOR_BTNFACE));
    tree_.EnableWindow(TRUE);
    const QImage enabled = platform::ui::GrabWindow(tree.m_hWnd);
    EXPECT_EQ(PixelAt(enabled, label.left + 1, label.top + 1), GetSysColor(COLOR_WINDOW));
}

}  // namespace
