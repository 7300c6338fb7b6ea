/*
 * Drives image lists, drag frames, the header, the report list, the tree view and the mouse
 * capture through their public calls and window messages, and judges them by return values,
 * rectangles, pixels and the notifications a parent gets. The controls are made as children of the
 * fixture's host_, so what they report ends in Host::OnNotify, which logs it and sends back the
 * answers a test has set beforehand. Setting up a control may notify too, so a test that compares
 * the log clears it right before the step it checks. TreeTest adds a small tree of four items on
 * top of the same host.
 */
#include "gdi/qt_gdi.h"
#include "ui/CListCtrl.h"
#include "ui/CTreeCtrl.h"
#include "ui/capture_loop.h"
#include "ui/image_list.h"
#include "ui/qt_windows.h"

#include <QColor>
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Packs a client point as mouse messages carry it, x in the low word and y in the high word. The
// cast keeps the low 16 bits, so -3 travels as 0xFFFD and reads back as -3 from a signed word.
LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Rebuilds the pixel as a COLORREF because Qt keeps red in the high colour byte and Windows keeps
// it in the lowest. Alpha is dropped, so results compare directly with RGB().
COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QColor c = QColor::fromRgba(image.pixel(x, y));
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

// A parent that logs its controls' notifications and answers some of them.
class Host : public CWnd {
public:
    // One logged notification. Fields that do not apply to its code keep their defaults.
    struct Note {
        UINT code;
        HTREEITEM item_new = nullptr;
        HTREEITEM item_old = nullptr;
        // Stays -1 unless an NM_CLICK arrives while tree is set and has a selected item; otherwise
        // 0 or 1.
        int check_of_new = -1;
        DWORD stage = 0;
    };
    std::vector<Note> notes;
    // Nonzero makes the control give up the change it asks about; 0 lets it go ahead.
    LRESULT sel_changing_answer = 0;
    LRESULT header_changing_answer = 0;
    // Answers the CDDS_PREPAINT stage alone; every other stage gets item_draw_answer, the subitem
    // stages included.
    LRESULT custom_draw_answer = CDRF_DODEFAULT;
    LRESULT item_draw_answer = CDRF_DODEFAULT;
    std::vector<DWORD> stages;
    // Not owned. It stays null in the list tests, which turns off the check box reading in
    // OnNotify.
    CTreeCtrl* tree = nullptr;

protected:
    BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) override
    {
        // Every notification structure starts with an NMHDR, so the code is read first and the
        // pointer is cast to the larger type only once the code tells which one it is.
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        Note note{header->code};
        const UINT code = header->code;
        if (code == TVN_SELCHANGINGW || code == TVN_SELCHANGEDW || code == TVN_ITEMEXPANDINGW || code == TVN_ITEMEXPANDEDW) {
            auto* tv = reinterpret_cast<NMTREEVIEWW*>(lparam);
            note.item_new = tv->itemNew.hItem;
            note.item_old = tv->itemOld.hItem;
        }
        // The check state has to be read here, during the notification, because it may be
        // different once the control carries on. It is that of the selected item, not of the
        // clicked one, so a test must select the item before it clicks its box.
        if (code == NM_CLICK && tree != nullptr && tree->GetSelectedItem() != nullptr)
            note.check_of_new = tree->GetCheck(tree->GetSelectedItem());
        // Custom draw goes to stages and returns before the push into notes, so a repaint at any
        // moment cannot upset a test that compares Codes().
        if (code == NM_CUSTOMDRAW) {
            auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lparam);
            stages.push_back(draw->dwDrawStage);
            *result = draw->dwDrawStage == CDDS_PREPAINT ? custom_draw_answer : item_draw_answer;
            return TRUE;
        }
        // Logged before the answer is given, so a change that the host refuses still appears in
        // the log.
        notes.push_back(note);
        if (code == TVN_SELCHANGINGW) {
            *result = sel_changing_answer;
            return TRUE;
        }
        if (code == HDN_ITEMCHANGINGW) {
            *result = header_changing_answer;
            return TRUE;
        }
        return CWnd::OnNotify(wparam, lparam, result);
    }
};

class ListTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // host_ having a window.
        ASSERT_TRUE(host_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    }

    // The logged codes in order of arrival, for comparing a whole sequence at once; an extra or
    // missing notification fails as well as a wrong one.
    std::vector<UINT> Codes() const
    {
        std::vector<UINT> codes;
        for (const Host::Note& note : host_.notes)
            codes.push_back(note.code);
        return codes;
    }

    // Declared in the base fixture, so it is destroyed after a test's local controls and after the
    // tree_ of TreeTest, which are its children.
    Host host_;
};

// ---- image lists ----

HBITMAP StripOf(int width, int height, const std::vector<QRgb>& colours)
{
    // The caller owns the bitmap and has to delete it. The QImage is the bitmap's own storage, so
    // setting its pixels paints the bitmap.
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    QImage* image = platform::QtImageOf(bitmap);
    // Integer division, so the strip must be at least as wide as the number of colours or the cell
    // would be 0 and divide by zero below. Columns left over take the last colour: 13 columns in 3
    // colours give cells of 4, and column 12 has 12 / 4 = 3, held to index 2.
    const int cell = width / static_cast<int>(colours.size());
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image->setPixel(x, y, colours[static_cast<size_t>(std::min(x / cell, static_cast<int>(colours.size()) - 1))]);
    return bitmap;
}

TEST(ImageListTest, WhiteIsTransparentAndAnOverlayDrawsOverTheImage)
{
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 10, 10);
    HBITMAP strip = StripOf(13, 4, {qRgb(255, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 255)});
    // White is the mask colour, so image 1 becomes fully transparent. The result is the index of
    // the first image added, 0 in an empty list.
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 255, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);  // the 13th column is not used
    // Makes image 2, the blue one, overlay number 1. Image 3 does not exist, as the indexes run
    // from 0 to 2, so the next call must fail.
    EXPECT_TRUE(ImageList_SetOverlayImage(list, 2, 1));
    EXPECT_FALSE(ImageList_SetOverlayImage(list, 3, 1));

    QImage canvas(12, 4, QImage::Format_ARGB32_Premultiplied);
    // Green is in none of the images, so a pixel still green was not drawn on.
    canvas.fill(QColor(0, 255, 0));
    HDC dc = platform::CreateImageDC(&canvas);
    ImageList_Draw(list, 1, dc, 0, 0, ILD_TRANSPARENT);  // all white: nothing shows
    // Red at x 4 to 7 with the blue overlay on top; the pixel at x 5 would be red if the overlay
    // were missing or drawn first.
    ImageList_Draw(list, 0, dc, 4, 0, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1));
    DeleteDC(dc);
    EXPECT_EQ(PixelAt(canvas, 1, 1), RGB(0, 255, 0));
    EXPECT_EQ(PixelAt(canvas, 5, 1), RGB(0, 0, 255));  // the overlay covers the red image
    DeleteObject(strip);
    EXPECT_TRUE(ImageList_Destroy(list));
    // A destroyed handle is recognised: destroying it again fails and its count reads 0.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
}

TEST(DragFrameTest, DrawingTheSameFrameTwiceErasesIt)
{
    QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QColor(10, 200, 30));
    HDC dc = platform::CreateImageDC(&canvas);
    // Right and bottom are exclusive, so the frame's last column is 7 and its last row is 6.
    const RECT frame{2, 2, 8, 7};
    DrawDragFrame(dc, &frame);
    // Each channel is inverted: 255 - 10 = 245, 255 - 200 = 55 and 255 - 30 = 225.
    EXPECT_EQ(PixelAt(canvas, 2, 4), RGB(245, 55, 225));
    // The corner belongs to two sides. Were it inverted once for each, it would show the
    // background colour again.
    EXPECT_EQ(PixelAt(canvas, 7, 6), RGB(245, 55, 225));
    EXPECT_EQ(PixelAt(canvas, 4, 4), RGB(10, 200, 30));
    DrawDragFrame(dc, &frame);
    DeleteDC(dc);
    // Goes over the whole canvas, so a stray pixel outside the frame is caught too.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(PixelAt(canvas, x, y), RGB(10, 200, 30)) << x << "," << y;
}

// ---- header and report list ----

int CALLBACK ByDataDescending(LPARAM a, LPARAM b, LPARAM)
{
    // Negative when a is the larger, which puts larger data first. The subtraction suits the small
    // values used here; the result has to fit an int.
    return static_cast<int>(b - a);
}

TEST_F(ListTreeTest, ReportListKeepsRowsColumnsAndStatesAndSortsThroughTheCallback)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host_, 5));
    EXPECT_EQ(list.InsertColumn(0, L"A", LVCFMT_LEFT, 100), 0);
    // A column index past the end is brought down to the next free one, here 1.
    EXPECT_EQ(list.InsertColumn(5, L"B", LVCFMT_RIGHT, 80), 1);
    for (int i = 0; i < 4; ++i) {
        const std::wstring text = L"row" + std::to_wstring(i);
        // The row's data is ten times its index, which gives the sort callback something to order
        // by other than the text.
        EXPECT_EQ(list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, text.c_str(), 0, 0, 0, i * 10), i);
        list.SetItemText(i, 1, (L"b" + std::to_wstring(i)).c_str());
    }
    EXPECT_EQ(list.InsertItem(9, L"end"), 4);  // past the end appends
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    // The search starts after the given index, so -1 begins at row 0, and passing back each hit
    // walks the selection until -1 comes.
    EXPECT_EQ(list.GetNextItem(1, LVNI_SELECTED), 3);
    EXPECT_EQ(list.GetNextItem(3, LVNI_SELECTED), -1);
    EXPECT_EQ(list.GetSelectedCount(), 2u);

    // Descending data brings row3, with data 30, to the top. Its second column and its selection
    // have to move along with it.
    EXPECT_TRUE(list.SortItems(&ByDataDescending, 0));
    EXPECT_EQ(list.GetItemText(0, 0), L"row3");
    EXPECT_EQ(list.GetItemText(0, 1), L"b3");
    EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), LVIS_SELECTED);  // the state follows its row
    // Without a callback there is no order to sort by, and the call fails.
    EXPECT_FALSE(list.SortItems(nullptr, 0));

    // Rows start under the header; the label of column 0 and the bounds of column 1.
    CRect header_rect;
    list.GetHeaderCtrl()->GetWindowRect(&header_rect);
    CRect bounds, label;
    ASSERT_TRUE(list.GetItemRect(0, &bounds, LVIR_BOUNDS));
    EXPECT_EQ(bounds.top, header_rect.Height());
    // The bounds span both columns, 100 + 80 = 180.
    EXPECT_EQ(bounds.right, 180);
    ASSERT_TRUE(list.GetSubItemRect(2, 1, LVIR_LABEL, label));
    EXPECT_EQ(label.left, 100);
    EXPECT_EQ(label.top, bounds.top + 2 * bounds.Height());
    UINT flags = 0;
    // x 120 lies in column 1, which runs from 100 to 180; a hit there still names the row. x 250
    // is beyond the last column and hits none.
    EXPECT_EQ(list.HitTest(CPoint(120, label.top + 1), &flags), 2);
    EXPECT_TRUE(flags & LVHT_ONITEMLABEL);
    EXPECT_EQ(list.HitTest(CPoint(250, label.top + 1), &flags), -1);
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_FALSE(list.DeleteItem(7));
    // Five rows less the one deleted; the failed call for row 7 takes nothing away.
    EXPECT_EQ(list.GetItemCount(), 4);
}

TEST_F(ListTreeTest, HeaderLaysItselfOutAndAWidthChangeTheParentRefusesStays)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host_, 5));
    list.InsertColumn(0, L"A", LVCFMT_LEFT, 100);
    HWND header = list.GetHeaderCtrl()->m_hWnd;
    RECT area{0, 0, 300, 200};
    WINDOWPOS pos{};
    // HDM_LAYOUT reads the area it may use and writes back through both pointers: pos gets the
    // header's place, and area loses the header's height at its top. Both start at 0, so the two
    // numbers must agree.
    HDLAYOUT layout{&area, &pos};
    ASSERT_TRUE(::SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(area.top, pos.cy);
    EXPECT_GE(pos.cy, 19);

    // The width change is announced with HDN_ITEMCHANGINGW first. A nonzero answer from the host
    // cancels it, and the call reports failure with the old width kept.
    host_.header_changing_answer = 1;
    EXPECT_FALSE(list.SetColumnWidth(0, 40));
    EXPECT_EQ(list.GetColumnWidth(0), 100);
    host_.header_changing_answer = 0;
    EXPECT_TRUE(list.SetColumnWidth(0, 40));
    EXPECT_EQ(list.GetColumnWidth(0), 40);

    // Column 0 is now 40 wide, so x 20 is in its middle, well away from the divider.
    HDHITTESTINFO hit{{20, 5}, 0, -1};
    EXPECT_EQ(::SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
    EXPECT_EQ(hit.flags, HHT_ONHEADER);
    // The last pixel of the column, x 39, counts as the divider, not as the title.
    hit.pt = POINT{39, 5};
    ::SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.flags, HHT_ONDIVIDER);

    // A click on a title becomes the list's LVN_COLUMNCLICK.
    host_.notes.clear();
    ::SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 5));
    ::SendMessageW(header, WM_LBUTTONUP, 0, At(10, 5));
    // The header's own parent is the list, which turns the click into this one notification for
    // the host. The press at x 10 keeps clear of the divider, where it would not be a click on the
    // title.
    EXPECT_EQ(Codes(), std::vector<UINT>{LVN_COLUMNCLICK});
}

// Rows taller than the list and columns wider than it each bring a scroll bar along that edge,
// and only then; the bars take their room from the rows.
TEST_F(ListTreeTest, ListBarsShowOnlyForWhatDoesNotFit)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host_, 5));
    // Three columns of 80 make 240, which leaves enough of the 300 for a vertical bar without
    // needing a horizontal one.
    for (int c = 0; c < 3; ++c)
        list.InsertColumn(c, L"Column", LVCFMT_LEFT, 80);
    for (int r = 0; r < 3; ++r)
        list.InsertItem(r, L"row");
    const POINT right_edge{295, 100};
    const POINT bottom_edge{100, 195};
    // The bars are child windows of the list. The list itself and its header can also be found at
    // a point, so both are ruled out.
    auto bar_at = [&](POINT p) {
        HWND hit = ::ChildWindowFromPoint(list.m_hWnd, p);
        return hit != nullptr && hit != list.m_hWnd && hit != list.GetHeaderCtrl()->m_hWnd;
    };
    EXPECT_FALSE(bar_at(right_edge));
    EXPECT_FALSE(bar_at(bottom_edge));
    const int fitting = list.GetCountPerPage();

    for (int r = 3; r < 40; ++r)
        list.InsertItem(r, L"row");
    EXPECT_TRUE(bar_at(right_edge));
    EXPECT_FALSE(bar_at(bottom_edge));
    // The vertical bar takes width only, so as many rows fit as before.
    EXPECT_EQ(list.GetCountPerPage(), fitting);

    // The columns now add up to 400 + 80 + 80 = 560, too wide for 300.
    list.SetColumnWidth(0, 400);
    EXPECT_TRUE(bar_at(right_edge));
    EXPECT_TRUE(bar_at(bottom_edge));
    EXPECT_LT(list.GetCountPerPage(), fitting);  // the bottom bar covers no row

    // Back to 240 wide and three rows, to show that the bars also go away again.
    list.SetColumnWidth(0, 80);
    while (list.GetItemCount() > 3)
        list.DeleteItem(0);
    EXPECT_FALSE(bar_at(right_edge));
    EXPECT_FALSE(bar_at(bottom_edge));
}

// LVM_SCROLL moves the rows and the header sideways by its horizontal amount, no further
// than the last column's end.
TEST_F(ListTreeTest, ListScrollsSidewaysByLvmScroll)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host_, 5));
    for (int c = 0; c < 3; ++c)
        list.InsertColumn(c, L"Column", LVCFMT_LEFT, 200);
    list.InsertItem(0, L"row");
    CRect cell;
    ASSERT_TRUE(list.GetSubItemRect(0, 2, LVIR_BOUNDS, cell));
    // Two columns of 200 come before it. The total of 600 is twice the list's width, which leaves
    // room to scroll.
    EXPECT_EQ(cell.left, 400);
    HWND header = list.GetHeaderCtrl()->m_hWnd;
    // The header's left edge in the list's client coordinates. It turns negative as the header
    // window is moved left along with the rows.
    auto header_left = [&] {
        RECT r;
        ::GetWindowRect(header, &r);
        POINT p{r.left, r.top};
        ::ScreenToClient(list.m_hWnd, &p);
        return p.x;
    };

    EXPECT_TRUE(list.SendMessage(LVM_SCROLL, 150, 0));
    list.GetSubItemRect(0, 2, LVIR_BOUNDS, cell);
    EXPECT_EQ(cell.left, 250);
    EXPECT_EQ(header_left(), -150);
    // Column 2 now starts at 400 - 150 = 250, so x 260 is inside it; hit testing has to take the
    // scrolling into account.
    LVHITTESTINFO hit{{260, cell.top + 2}, 0, -1, 0};
    EXPECT_EQ(list.SubItemHitTest(&hit), 0);
    EXPECT_EQ(hit.iSubItem, 2);

    // Far more than is left to scroll, so it stops with the last column's right edge on the client
    // edge.
    list.SendMessage(LVM_SCROLL, 1000, 0);
    list.GetSubItemRect(0, 2, LVIR_BOUNDS, cell);
    RECT client;
    list.GetClientRect(&client);
    EXPECT_EQ(cell.right, client.right);  // no room for a vertical bar is needed
    // WPARAM is unsigned; the negative amount wraps in the cast and is read back as signed. It
    // overshoots the start and is held at 0.
    list.SendMessage(LVM_SCROLL, static_cast<WPARAM>(-2000), 0);
    EXPECT_EQ(header_left(), 0);
}

// The header is as high as its font needs, also when the list's font changes after it exists.
TEST_F(ListTreeTest, HeaderTakesTheHeightOfTheListsFont)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host_, 5));
    list.InsertColumn(0, L"Title", LVCFMT_LEFT, 100);
    LOGFONTW big{};
    // A negative height asks for a character height of 28 rather than a cell height.
    big.lfHeight = -28;
    HFONT font = ::CreateFontIndirectW(&big);
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    HDC dc = ::GetDC(list.m_hWnd);
    ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::ReleaseDC(list.m_hWnd, dc);
    RECT r;
    ::GetWindowRect(list.GetHeaderCtrl()->m_hWnd, &r);
    // The font's real height is measured above instead of being assumed, since it depends on the
    // font the system picks. The 4 is the least spare room the header must leave around the text.
    EXPECT_GE(r.bottom - r.top, metrics.tmHeight + 4);
    ::DeleteObject(font);
}

TEST_F(ListTreeTest, CustomDrawAsksForEachStageThatTheParentWants)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &host_, 5));
    list.InsertColumn(0, L"A", LVCFMT_LEFT, 100);
    list.InsertColumn(1, L"B", LVCFMT_LEFT, 100);
    list.InsertItem(0, L"x");
    // Each answer opens the next level: this one asks for the item stages, and the item's answer
    // asks for the subitem stages. One row with two columns therefore gives one prepaint, one item
    // and two subitem calls.
    host_.custom_draw_answer = CDRF_NOTIFYITEMDRAW;
    host_.item_draw_answer = CDRF_NOTIFYSUBITEMDRAW;
    // Painting is forced here, so the stages are complete when they are compared.
    platform::ui::GrabWindow(list.m_hWnd);
    EXPECT_EQ(host_.stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT | CDDS_SUBITEM,
                                                CDDS_ITEMPREPAINT | CDDS_SUBITEM}));
    host_.stages.clear();
    list.SendMessage(WM_SETREDRAW, FALSE);
    // Returns the style it replaces, 0 on a new list, and the new one is kept although redrawing
    // is off.
    EXPECT_EQ(list.SetExtendedStyle(0x21), 0u);
    EXPECT_EQ(list.GetExtendedStyle(), 0x21u);
}

// ---- tree view ----

class TreeTest : public ListTreeTest {
protected:
    // Builds a with the children a1 and a2, then b beside it. Nothing is expanded, so at first
    // only a and b are shown. The extra style bits come from the test.
    void Make(DWORD style)
    {
        ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | style, CRect(0, 0, 200, 100), &host_, 7));
        host_.tree = &tree_;
        a_ = tree_.InsertItem(L"a");
        a1_ = tree_.InsertItem(L"a1", a_);
        a2_ = tree_.InsertItem(L"a2", a_);
        b_ = tree_.InsertItem(L"b");
    }

    // A point just inside the item's text. The item must be on a shown line, as one without a
    // rectangle fails the test here.
    POINT LabelPoint(HTREEITEM item)
    {
        CRect r;
        EXPECT_TRUE(tree_.GetItemRect(item, &r, TRUE));
        return POINT{r.left + 2, r.top + 2};
    }

    CTreeCtrl tree_;
    HTREEITEM a_ = nullptr, a1_ = nullptr, a2_ = nullptr, b_ = nullptr;
};

TEST_F(TreeTest, WalksFollowTheHierarchyAndHiddenItemsAreNotVisible)
{
    Make(0);
    EXPECT_EQ(tree_.GetRootItem(), a_);
    EXPECT_EQ(tree_.GetChildItem(a_), a1_);
    EXPECT_EQ(tree_.GetNextSiblingItem(a1_), a2_);
    EXPECT_EQ(tree_.GetParentItem(a2_), a_);
    EXPECT_EQ(tree_.GetParentItem(a_), nullptr);
    EXPECT_EQ(tree_.GetNextVisibleItem(a_), b_);  // a is collapsed
    // a1 is under a collapsed parent and so has no line to go on from.
    EXPECT_EQ(tree_.GetNextVisibleItem(a1_), nullptr);
    EXPECT_TRUE(tree_.Expand(a_, TVE_EXPAND));
    EXPECT_EQ(tree_.GetNextVisibleItem(a_), a1_);
    EXPECT_EQ(tree_.GetPrevVisibleItem(b_), a2_);
    EXPECT_EQ(tree_.GetCount(), 4u);
    EXPECT_TRUE(tree_.DeleteItem(a_));
    // Deleting a takes a1 and a2 with it, which leaves b alone.
    EXPECT_EQ(tree_.GetCount(), 1u);
    const HTREEITEM again = tree_.InsertItem(L"again");
    EXPECT_NE(again, a_);  // handles are never reused
    EXPECT_NE(again, a1_);
    // A handle of a deleted item is answered with empty text rather than with another item's.
    EXPECT_EQ(tree_.GetItemText(a1_), L"");
}

TEST_F(TreeTest, SortingOrdersChildrenByLabel)
{
    Make(0);
    // Put first, so the children start as c, a1, a2 and only a real sort gives a1, a2, c.
    const HTREEITEM c = tree_.InsertItem(L"c", a_, TVI_FIRST);
    tree_.InsertItem(L"0", TVI_ROOT);
    ASSERT_TRUE(tree_.SortChildren(a_));
    EXPECT_EQ(tree_.GetChildItem(a_), a1_);
    EXPECT_EQ(tree_.GetNextSiblingItem(a2_), c);
    ASSERT_TRUE(tree_.SortChildren(TVI_ROOT));
    EXPECT_EQ(tree_.GetItemText(tree_.GetRootItem()), L"0");
    // The value 1 is no item's handle, so there is nothing to sort.
    EXPECT_FALSE(tree_.SortChildren(reinterpret_cast<HTREEITEM>(static_cast<UINT_PTR>(1))));
}

TEST_F(TreeTest, SelectedStateOfManyItemsIsApartFromTheCaret)
{
    Make(0);
    tree_.Expand(a_, TVE_EXPAND);
    ASSERT_TRUE(tree_.SelectItem(a1_));
    EXPECT_EQ(tree_.GetItemState(a1_, TVIS_SELECTED), TVIS_SELECTED);
    // The selected state can be set on several items at once without moving the caret, which is
    // what GetSelectedItem returns.
    tree_.SetItemState(b_, TVIS_SELECTED, TVIS_SELECTED);
    tree_.SetItemState(a_, TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_EQ(tree_.GetSelectedItem(), a1_);
    host_.notes.clear();
    ASSERT_TRUE(tree_.SelectItem(nullptr));  // the caret goes and takes its selection with it
    EXPECT_EQ(tree_.GetSelectedItem(), nullptr);
    EXPECT_EQ(tree_.GetItemState(a1_, TVIS_SELECTED), 0u);
    EXPECT_EQ(tree_.GetItemState(b_, TVIS_SELECTED), TVIS_SELECTED);
    // Taking the caret away is announced like any other move, with the old item in item_old.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
    EXPECT_EQ(host_.notes[0].item_old, a1_);

    host_.sel_changing_answer = 1;
    // The host refuses in TVN_SELCHANGINGW, so the call fails and the caret stays where it was, on
    // no item.
    EXPECT_FALSE(tree_.SelectItem(b_));
    EXPECT_EQ(tree_.GetSelectedItem(), nullptr);
}

TEST_F(TreeTest, CollapsingMovesAHiddenCaretToTheCollapsedItem)
{
    Make(0);
    tree_.Expand(a_, TVE_EXPAND);
    tree_.SelectItem(a2_);
    host_.notes.clear();
    ASSERT_TRUE(tree_.Expand(a_, TVE_COLLAPSE));
    EXPECT_EQ(tree_.GetSelectedItem(), a_);
    // The expansion is finished first; only then does the caret leave the hidden a2, with its own
    // pair of notifications.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW, TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
}

TEST_F(TreeTest, HitTestNamesEachPartOfALine)
{
    Make(TVS_CHECKBOXES);
    const POINT label = LabelPoint(a_);
    CRect line;
    // FALSE gives the whole line and TRUE the text alone. The cases are placed relative to the
    // text, so they hold for any font.
    tree_.GetItemRect(a_, &line, FALSE);
    CRect text;
    tree_.GetItemRect(a_, &text, TRUE);
    struct Case {
        int x;
        int y;
        UINT flags;
    };
    const int indent = static_cast<int>(tree_.GetIndent());
    // Left to right on the line of a: the button in the middle of the first indent, the check box
    // just before the text, the text, and the space after it. The last three use the tree's height
    // of 100: y 95 is below both lines but still inside, -3 is above and 130 is below.
    const Case cases[] = {
        {indent / 2, label.y, TVHT_ONITEMBUTTON},
        {text.left - 3, label.y, TVHT_ONITEMSTATEICON},
        {label.x, label.y, TVHT_ONITEMLABEL},
        {text.right + 3, label.y, TVHT_ONITEMRIGHT},
        {5, 95, TVHT_NOWHERE},
        {5, -3, TVHT_ABOVE},
        {5, 130, TVHT_BELOW},
    };
    for (const Case& c : cases) {
        UINT flags = 0;
        tree_.HitTest(CPoint(c.x, c.y), &flags);
        EXPECT_EQ(flags, c.flags) << c.x << "," << c.y;
    }
    UINT flags = 0;
    // One line height further down is the line of b, which is reported even for a point beside its
    // text.
    EXPECT_EQ(tree_.HitTest(CPoint(text.right + 3, label.y + line.Height()), &flags), b_);
}

TEST_F(TreeTest, CheckBoxClickTellsTheParentBeforeItToggles)
{
    Make(TVS_CHECKBOXES);
    // Selected beforehand for two reasons: the host reads the check of the selected item, and the
    // click then changes no selection that would add to the log.
    tree_.SelectItem(b_);
    CRect text;
    tree_.GetItemRect(b_, &text, TRUE);
    EXPECT_FALSE(tree_.GetCheck(b_));
    host_.notes.clear();
    // Three pixels left of the text is the check box. The press alone has to toggle it; no release
    // is sent.
    tree_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(text.left - 3, text.top + 3));
    ASSERT_EQ(Codes(), std::vector<UINT>{NM_CLICK});
    EXPECT_EQ(host_.notes[0].check_of_new, 0);  // not yet toggled when the parent hears of it
    EXPECT_TRUE(tree_.GetCheck(b_));
    EXPECT_EQ(tree_.GetSelectedItem(), b_);
}

TEST_F(TreeTest, LinesAndTheWheelScrollTheTree)
{
    Make(0);
    for (int i = 0; i < 20; ++i)
        tree_.InsertItem((L"x" + std::to_wstring(i)).c_str());
    EXPECT_EQ(tree_.GetFirstVisibleItem(), a_);
    tree_.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(tree_.GetFirstVisibleItem(), b_);
    tree_.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(tree_.GetNextVisibleItem(tree_.GetPrevVisibleItem(tree_.GetFirstVisibleItem())), tree_.GetFirstVisibleItem());
    EXPECT_EQ(tree_.GetItemText(tree_.GetFirstVisibleItem()), L"x2");
    int min = 0, max = 0;
    ASSERT_TRUE(GetScrollRange(tree_.m_hWnd, SB_VERT, &min, &max));
    EXPECT_EQ(min, 0);
    // a, b and the twenty new items make 22 lines, numbered 0 to 21; the collapsed children do not
    // count.
    EXPECT_EQ(max, 21);
}

TEST_F(TreeTest, SidewaysScrollingStopsAtTheLongestLabel)
{
    Make(0);
    tree_.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(GetScrollPos(tree_.m_hWnd, SB_HORZ), 0);  // everything fits
    tree_.InsertItem(L"a label far too long to fit in a tree two hundred pixels wide");
    // Many more steps than needed, so the position rests at its limit; at 10 pixels a step they
    // would reach 2000.
    for (int i = 0; i < 200; ++i)
        tree_.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    const int end = GetScrollPos(tree_.m_hWnd, SB_HORZ);
    EXPECT_GT(end, 0);
    EXPECT_LT(end, 1000);
    tree_.SendMessage(WM_HSCROLL, SB_LINELEFT);
    EXPECT_EQ(GetScrollPos(tree_.m_hWnd, SB_HORZ), end - 10);
}

// The end of a bar's range; 0 while the bar is hidden.
int RangeEnd(const CTreeCtrl& tree, int bar)
{
    int min = 0, max = 0;
    EXPECT_TRUE(GetScrollRange(tree.m_hWnd, bar, &min, &max));
    return max;
}

// The ends the bars' ranges must have for the lines the tree lays out now, walked one by one:
// the last line, and the end of the longest label unscrolled.
struct LaidOut {
    int last_line = 0;
    // Unlike last_line, this is not set to 0 when the labels fit, so it matches the bar's range
    // only while some label is too wide or the tree is empty.
    int longest_end = 0;
};

// Works the ranges out from item rectangles alone, as a second opinion on what the tree has set
// for its bars.
LaidOut LaidOutNow(const CTreeCtrl& tree)
{
    int lines = 0;
    int longest = 0;
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextVisibleItem(item)) {
        CRect label;
        EXPECT_TRUE(tree.GetItemRect(item, &label, TRUE));
        // The rectangles are given as scrolled; adding the scroll position back gives the label's
        // end as it would be at position 0.
        longest = std::max(longest, label.right + GetScrollPos(tree.m_hWnd, SB_HORZ));
        ++lines;
    }
    // Ranges end on the last line or pixel, hence the - 1: six lines that do not fit end at 5.
    // When the lines fit, the bar is hidden and 0 is expected.
    return {lines > static_cast<int>(tree.GetVisibleCount()) ? lines - 1 : 0, std::max(0, longest - 1)};
}


TEST_F(TreeTest, BarsFollowTheLinesShownHoweverTheyCameAndWent)
{
    const std::wstring long_label = L"a label far too long to fit in a tree two hundred pixels wide";
    struct Lines {
        CTreeCtrl tree;
        HTREEITEM a = nullptr, longest = nullptr, b = nullptr;
    };
    struct Case {
        const char* name;
        // A plain function pointer, which only lambdas without captures convert to, so the long
        // label is handed in as an argument.
        void (*change)(Lines&, const std::wstring&);
    };
    const Case cases[] = {
        {"the longest deleted", [](Lines& l, const std::wstring&) { l.tree.DeleteItem(l.longest); }},
        {"its parent collapsed", [](Lines& l, const std::wstring&) { l.tree.Expand(l.a, TVE_COLLAPSE); }},
        {"its parent collapsed and emptied",
         [](Lines& l, const std::wstring&) { l.tree.Expand(l.a, TVE_COLLAPSE | TVE_COLLAPSERESET); }},
        {"its parent's expanded state cleared", [](Lines& l, const std::wstring&) { l.tree.SetItemState(l.a, 0, TVIS_EXPANDED); }},
        {"its parent collapsed and expanded",
         [](Lines& l, const std::wstring&) {
             // Both steps together must leave the range as it was, with the long label counted
             // again.
             l.tree.Expand(l.a, TVE_COLLAPSE);
             l.tree.Expand(l.a, TVE_EXPAND);
         }},
        {"it renamed short", [](Lines& l, const std::wstring&) { l.tree.SetItemText(l.longest, L"short"); }},
        {"another renamed longer", [](Lines& l, const std::wstring& text) { l.tree.SetItemText(l.b, (text + text).c_str()); }},
        {"a longer one inserted below it",
         [](Lines& l, const std::wstring& text) { l.tree.InsertItem((text + text).c_str(), l.longest); }},
        {"the indent widened", [](Lines& l, const std::wstring&) { l.tree.SetIndent(80); }},
        {"every item deleted", [](Lines& l, const std::wstring&) { l.tree.DeleteAllItems(); }},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so no change carries over into the next one.
        Lines l;
        ASSERT_TRUE(l.tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 200, 100), &host_, 8));
        l.a = l.tree.InsertItem(L"a");
        l.longest = l.tree.InsertItem(long_label.c_str(), l.a);
        // Lines and a label still too many and too wide for the tree: a hidden bar has no range to compare.
        for (const wchar_t* text : {L"a1", L"a2", L"a3"})
            l.tree.InsertItem(text, l.a);
        l.b = l.tree.InsertItem(L"a label a little too wide for the tree");
        l.tree.Expand(l.a, TVE_EXPAND);
        // Checks the starting state first, so that a failure after the change can be put down to
        // the change.
        ASSERT_EQ(RangeEnd(l.tree, SB_HORZ), LaidOutNow(l.tree).longest_end);
        ASSERT_GT(RangeEnd(l.tree, SB_VERT), 0);
        c.change(l, long_label);
        const LaidOut now = LaidOutNow(l.tree);
        EXPECT_EQ(RangeEnd(l.tree, SB_HORZ), now.longest_end) << c.name;
        EXPECT_EQ(RangeEnd(l.tree, SB_VERT), now.last_line) << c.name;
    }
}

// The lines are measured in the font the tree is given, not in the one it had.
TEST_F(TreeTest, SidewaysRangeGrowsWithALargerFont)
{
    Make(0);
    const HTREEITEM longest = tree_.InsertItem(L"a label far too long to fit in a tree two hundred pixels wide");
    CRect before;
    ASSERT_TRUE(tree_.GetItemRect(longest, &before, TRUE));
    const int range_before = RangeEnd(tree_, SB_HORZ);
    LOGFONTW big{};
    big.lfHeight = -28;
    HFONT font = ::CreateFontIndirectW(&big);
    tree_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    CRect after;
    ASSERT_TRUE(tree_.GetItemRect(longest, &after, TRUE));
    // The label must have grown by more than half its old width, or the range check that follows
    // would prove little.
    EXPECT_GT(after.Width(), before.Width() * 3 / 2);
    EXPECT_GT(RangeEnd(tree_, SB_HORZ), range_before + before.Width() / 2);
    EXPECT_EQ(RangeEnd(tree_, SB_HORZ), LaidOutNow(tree_).longest_end);
    // Takes the font away from the tree before it is deleted, because tree_ lives on after the
    // test body.
    tree_.SendMessage(WM_SETFONT, 0, FALSE);
    ::DeleteObject(font);
}

TEST_F(TreeTest, BarsAppearForLinesAndLabelsThatDoNotFitUnlessSidewaysIsOff)
{
    Make(0);
    const POINT right_edge{195, 50};
    const POINT bottom_edge{50, 95};
    // The tree's bars are child windows, so any other window found at the point is a bar.
    auto bar_at = [&](POINT p) {
        HWND hit = ::ChildWindowFromPoint(tree_.m_hWnd, p);
        return hit != nullptr && hit != tree_.m_hWnd;
    };
    EXPECT_FALSE(bar_at(right_edge));
    EXPECT_FALSE(bar_at(bottom_edge));
    for (int i = 0; i < 20; ++i)
        tree_.InsertItem((L"x" + std::to_wstring(i)).c_str());
    // The short labels still fit beside the vertical bar, so it does not bring a horizontal one
    // with it.
    EXPECT_TRUE(bar_at(right_edge));
    EXPECT_FALSE(bar_at(bottom_edge));
    tree_.InsertItem(L"a label far too long to fit in a tree two hundred pixels wide");
    EXPECT_TRUE(bar_at(bottom_edge));
    tree_.ModifyStyle(0, TVS_NOHSCROLL);
    // The style bit was changed directly; the size message has the tree place its bars again by
    // it.
    tree_.SendMessage(WM_SIZE);
    EXPECT_FALSE(bar_at(bottom_edge));
}

TEST_F(ListTreeTest, MessagePosIsWhereThePointerWasPut)
{
    SetCursorPos(123, 45);
    const DWORD pos = GetMessagePos();
    // The words are signed, as screen coordinates can be negative; without the cast such a
    // position would read as a large number.
    EXPECT_EQ(static_cast<SHORT>(LOWORD(pos)), 123);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(pos)), 45);
}

TEST_F(ListTreeTest, CaptureLoopEndsWhenTheCaptureIsLost)
{
    host_.SetCapture();
    bool ran = false;
    // The timer can only fire once events are handled, so the capture is released from inside the
    // loop, not before it starts.
    QTimer::singleShot(0, [&] {
        ran = true;
        ReleaseCapture();
    });
    platform::ui::RunCaptureLoop(host_.m_hWnd, [] { return false; });
    // Shows that the loop handled events before it returned, rather than ending at once.
    EXPECT_TRUE(ran);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
