/*
 * Gives each row a background colour by keeping m_itemColorList parallel to the control's rows.
 * InsertItem, DeleteItem, DeleteAllItems and SortItems change both together; changing the rows by
 * another path would leave the colours out of step and trip the checks in GetItemColor.
 * OnCustomDraw reads the colours and draws the cells, inside the off-screen pass that OnPaint
 * starts. The mouse handlers stretch a selection from m_dragAnchor to the row under the pointer.
 */
#include "CListCtrlEx.h"

#include "OffscreenPaint.h"
#include "assert_error.h"

#include "ui/CPaintDC.h"

#include <utility>

#include <string>
#include <vector>

namespace {

constexpr const char* kSource = "ListCtrlEx";
// A cell shows a name or a peer's text (a log's, a found camera's): an "&" in it is a letter.
constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;

void Check(bool condition, const char* expression, uint32_t line)
{
    if (!condition)
        AssertFail(expression, kSource, line);
}

// The sort compares the rows' own item data while the list sorts row numbers.
struct SortContext {
    PFNLVCOMPARE compare;
    LPARAM data;
    const std::vector<LPARAM>* item_data;
};
thread_local const SortContext* sort_context = nullptr;

// The parameters a and b are row numbers from before the sort; the caller's compare gets the item
// data that belonged to those rows.
int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM)
{
    const std::vector<LPARAM>& data = *sort_context->item_data;
    return sort_context->compare(data[static_cast<size_t>(a)], data[static_cast<size_t>(b)], sort_context->data);
}

}  // namespace

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CListCtrlEx::OnCustomDraw)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CListCtrlEx::CListCtrlEx() : m_selectedColor(GetSysColor(COLOR_ACTIVECAPTION)) {}

void CListCtrlEx::PreSubclassWindow()
{
    if (CWnd* header = GetHeaderCtrl())
        m_header.SubclassWindow(header->m_hWnd);
    CListCtrl::PreSubclassWindow();
}

// ---- colours ----

void CListCtrlEx::InsertColour(int item, COLORREF colour)
{
    Check(item >= 0, "nItem >= 0", 190);
    // An index equal to the size is allowed and appends: with 3 colours, 3 is good and 4 fails.
    Check(static_cast<size_t>(item) <= m_itemColorList.size(), "nItem <= m_itemColorList.size()", 191);
    const auto iter = m_itemColorList.insert(m_itemColorList.begin() + item, colour);
    Check(iter != m_itemColorList.end(), "iter != m_itemColorList.end()", 198);
    InvalidateRow(item);
}

void CListCtrlEx::RemoveColour(int item)
{
    Check(item >= 0, "nItem >= 0", 208);
    Check(static_cast<size_t>(item) < m_itemColorList.size(), "nItem < m_itemColorList.size()", 209);
    const auto iter = m_itemColorList.begin() + item;
    Check(iter != m_itemColorList.end(), "iter != m_itemColorList.end()", 216);
    m_itemColorList.erase(iter);
}

void CListCtrlEx::SetItemColor(int item, COLORREF colour)
{
    Check(item >= 0, "nItem >= 0", 122);
    Check(static_cast<size_t>(item) < m_itemColorList.size(), "nItem < m_itemColorList.size()", 123);
    // The counts are equal only once both the control and the deque have changed, so a colour may
    // not be set or read halfway through an insert or delete.
    Check(m_itemColorList.size() == static_cast<size_t>(GetItemCount()), "m_itemColorList.size() == GetItemCount()", 124);
    m_itemColorList[static_cast<size_t>(item)] = colour;
    InvalidateRow(item);
}

COLORREF CListCtrlEx::GetItemColor(int item) const
{
    Check(item >= 0, "nItem >= 0", 133);
    Check(static_cast<size_t>(item) < m_itemColorList.size(), "nItem < m_itemColorList.size()", 134);
    Check(m_itemColorList.size() == static_cast<size_t>(GetItemCount()), "m_itemColorList.size() == GetItemCount()", 135);
    return m_itemColorList[static_cast<size_t>(item)];
}

void CListCtrlEx::InvalidateRow(int item)
{
    CRect row;
    if (GetItemRect(item, &row, LVIR_BOUNDS))
        InvalidateRect(&row, FALSE);
}

// ---- rows ----

int CListCtrlEx::InsertItem(int item, LPCWSTR text, COLORREF colour)
{
    return InsertItem(LVIF_TEXT, item, text, 0, 0, 0, 0, colour);
}

int CListCtrlEx::InsertItem(int item, LPCWSTR text, int image, COLORREF colour)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, item, text, 0, 0, image, 0, colour);
}

int CListCtrlEx::InsertItem(UINT mask, int item, LPCWSTR text, UINT state, UINT state_mask, int image, LPARAM data,
                            COLORREF colour)
{
    // Null text becomes an empty string. LVITEMW carries text by pointer, so the copy must live
    // until the insert is done.
    std::wstring copy = text != nullptr ? text : L"";
    const LVITEMW record = ItemRecord(mask, item, copy, state, state_mask, image, data);
    return InsertItem(&record, colour);
}

// The colour goes in under the requested index and is taken out again if the control refuses the
// row. This relies on the control keeping that index; a list with an automatic sort style could
// place the row elsewhere.
int CListCtrlEx::InsertItem(const LVITEMW* item, COLORREF colour)
{
    const int at = item != nullptr ? item->iItem : -1;
    InsertColour(at, colour);
    const int made = CListCtrl::InsertItem(item);
    if (made == -1)
        RemoveColour(at);
    return made;
}

BOOL CListCtrlEx::DeleteItem(int item)
{
    if (!CListCtrl::DeleteItem(item))
        return FALSE;
    RemoveColour(item);
    InvalidateRow(item);
    return TRUE;
}

BOOL CListCtrlEx::DeleteAllItems()
{
    if (!CListCtrl::DeleteAllItems())
        return FALSE;
    m_itemColorList.clear();
    return TRUE;
}

// Sorts by row number and then puts data and colours back by it. With item data 30, 10, 20 the
// rows are lent 0, 1, 2; an ascending sort leaves 1, 2, 0, so row 0 gets back data 10 and the
// colour that row 1 had. During the sort, a compare that asks the control for item data would see
// these row numbers.
BOOL CListCtrlEx::SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
{
    if (compare == nullptr)
        return FALSE;
    const int count = GetItemCount();
    // Each row's data is lent its row number for the sort, so that its colour can follow it.
    std::vector<LPARAM> item_data(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        item_data[static_cast<size_t>(i)] = static_cast<LPARAM>(GetItemData(i));
        SetItemData(i, static_cast<DWORD_PTR>(i));
    }
    const SortContext context{compare, static_cast<LPARAM>(data), &item_data};
    // The former context is put back after the sort, so a sort started from within a compare
    // leaves the outer one working, and no pointer to this frame remains.
    const SortContext* outer = std::exchange(sort_context, &context);
    const BOOL sorted = CListCtrl::SortItems(&CompareRows, 0);
    sort_context = outer;
    // A copy, because SetItemColor overwrites the entries while later rows still need the old
    // ones.
    const std::deque<COLORREF> old_colours = m_itemColorList;
    for (int i = 0; i < count; ++i) {
        const auto from = static_cast<size_t>(GetItemData(i));
        // The data is given back even when the sort failed; the colours then stay as they are.
        SetItemData(i, static_cast<DWORD_PTR>(item_data[from]));
        if (sorted && from < old_colours.size())
            SetItemColor(i, old_colours[from]);
    }
    return sorted;
}

// ---- drawing ----

void CListCtrlEx::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    *result = CDRF_DODEFAULT;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    // At CDDS_PREPAINT this asks for item notices and at the item stage for subitem ones, since
    // both flags have the same value.
    case CDDS_ITEMPREPAINT: *result = CDRF_NOTIFYSUBITEMDRAW; return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: break;
    default: return;
    }
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    const int sub = draw->iSubItem;
    CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
    CRect cell;
    GetSubItemRect(row, sub, LVIR_BOUNDS, cell);
    if (sub == 0) {
        // The bounds of subitem 0 are the whole row; the cell is the first column.
        cell.right = cell.left + GetColumnWidth(0);
    }
    CRect clip;
    GetClipBox(draw->nmcd.hdc, &clip);
    CRect visible;
    if (::IntersectRect(&visible, &cell, &clip)) {
        COLORREF back;
        COLORREF text;
        const COLORREF list_text = GetTextColor();
        if (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
            back = m_selectedColor;
            // Selected text is the inverse of the list's colour: black gives white, RGB(0, 0, 128)
            // gives RGB(255, 255, 127).
            text = RGB(255 - GetRValue(list_text), 255 - GetGValue(list_text), 255 - GetBValue(list_text));
        } else {
            back = GetItemColor(row);
            text = list_text;
        }
        dc->FillSolidRect(&cell, back);
        const std::wstring label = GetItemText(row, sub);
        cell.left += 6;
        dc->SetTextColor(text);
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(label, &cell, DT_LEFT | kCellFormat);
    }
    *result = CDRF_SKIPDEFAULT;
}

void CListCtrlEx::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect header_rect;
    if (CWnd* header = GetDlgItem(0))
        header->GetWindowRect(&header_rect);
    // The header keeps its own pixels: only the rows below it are copied.
    PaintOffscreen(dc, client, header_rect.Height(), [&](CDC& memory) {
        // Nothing else clears the background, as OnEraseBkgnd only reports it done.
        memory.FillSolidRect(&client, GetBkColor());
        // Given a DC in wParam, the list view paints into it in place of the screen.
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
    });
}

BOOL CListCtrlEx::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// ---- drag selection ----

void CListCtrlEx::OnLButtonDown(UINT flags, CPoint point)
{
    CListCtrl::OnLButtonDown(flags, point);
    const int row = HitTest(point);
    if (row >= 0 && row < GetItemCount()) {
        m_dragAnchor = row;
        m_dragLast = row;
    }
}

// Both ends are included, and first beyond last changes nothing. The mask leaves focus and other
// states alone.
void CListCtrlEx::SelectRows(int first, int last, bool select)
{
    for (int i = first; i <= last; ++i)
        SetItemState(i, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

// Rows from the anchor to m_dragLast count as selected already, so only the difference to the new
// row is changed. With anchor 2 and last 5, moving to 3 clears 4 and 5, and moving to 7 adds 6 and
// 7. Crossing the anchor starts afresh: moving to 0 clears the whole list and selects 0 to 2.
void CListCtrlEx::OnMouseMove(UINT flags, CPoint point)
{
    const int count = GetItemCount();
    const int end = HitTest(point);
    if ((flags & MK_LBUTTON) && m_dragAnchor >= 0 && m_dragAnchor < count && end >= 0 && end < count &&
        end != m_dragLast) {
        SendMessage(WM_SETREDRAW, FALSE);
        const int a = m_dragAnchor;
        const int l = m_dragLast;
        if (a < l) {
            if (end < a) {
                SelectRows(0, count - 1, false);
                SelectRows(end, a, true);
            } else if (end < l) {
                SelectRows(end + 1, l, false);
            } else {
                SelectRows(l + 1, end, true);
            }
        } else {
            // The mirror case, also taken by the first move, when last equals the anchor. With
            // anchor 5 and last 2, moving to 4 clears 2 and 3, and moving to 7 selects 5 to 7
            // alone.
            if (end < l) {
                SelectRows(end, l - 1, true);
            } else if (end <= a) {
                SelectRows(l, end - 1, false);
            } else {
                SelectRows(0, count - 1, false);
                SelectRows(a, end, true);
            }
        }
        SendMessage(WM_SETREDRAW, TRUE);
        m_dragLast = end;
    }
    CListCtrl::OnMouseMove(flags, point);
}
