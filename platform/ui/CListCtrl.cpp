/*
 * Drives a SysListView32 window through LVM_ messages. Rows, columns, texts and colours are kept
 * by the control, not by this object, so the setters pack their arguments into a record on the
 * stack and the getters ask the window. The simple overloads funnel into the fuller ones, which
 * send the message. In the other direction, OnChildNotify takes the owner-draw messages reflected
 * from the parent and hands them to the virtual DrawItem and MeasureItem.
 */
#include "ui/CListCtrl.h"

#include "ui/control_messages.h"

using platform::ui::Ptr;
using platform::ui::Send;

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"SysListView32", L"", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const LVCOLUMNW* info)
{
    return static_cast<int>(Send(this, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), Ptr(info)));
}

// Fills a column record and hands it to the other overload. The mask names the fields that count,
// so a width or sub_item left at -1 stays out of it and the control uses its own default.
int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int sub_item)
{
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT | LVCF_FMT;
    info.fmt = format;
    // pszText is a non-const pointer, so the heading is copied into a local string that lives
    // until the message has been sent; a null heading becomes an empty one.
    std::wstring text = heading != nullptr ? heading : L"";
    info.pszText = text.data();
    if (width != -1)
        info.mask |= LVCF_WIDTH, info.cx = width;
    if (sub_item != -1)
        info.mask |= LVCF_SUBITEM, info.iSubItem = sub_item;
    return InsertColumn(column, &info);
}

BOOL CListCtrl::DeleteColumn(int column) { return static_cast<BOOL>(Send(this, LVM_DELETECOLUMN, static_cast<WPARAM>(column))); }
BOOL CListCtrl::GetColumn(int column, LVCOLUMNW* info) const { return static_cast<BOOL>(Send(this, LVM_GETCOLUMNW, static_cast<WPARAM>(column), Ptr(info))); }
int CListCtrl::GetColumnWidth(int column) const { return static_cast<int>(Send(this, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column))); }
// The width travels in the low 16 bits of LPARAM: 120 is sent as 120, and a negative value such as
// -2 as 0xFFFE.
BOOL CListCtrl::SetColumnWidth(int column, int width) { return static_cast<BOOL>(Send(this, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(static_cast<WORD>(width), 0))); }
CWnd* CListCtrl::GetHeaderCtrl() const { return CWnd::FromHandle(reinterpret_cast<HWND>(Send(this, LVM_GETHEADER))); }

int CListCtrl::GetItemCount() const { return static_cast<int>(Send(this, LVM_GETITEMCOUNT)); }
int CListCtrl::InsertItem(const LVITEMW* item) { return static_cast<int>(Send(this, LVM_INSERTITEMW, 0, Ptr(item))); }
// The mask holds only LVIF_TEXT, so the zeros passed for state, image and data are not read as
// values.
int CListCtrl::InsertItem(int item, LPCWSTR text) { return InsertItem(LVIF_TEXT, item, text, 0, 0, 0, 0); }
int CListCtrl::InsertItem(int item, LPCWSTR text, int image) { return InsertItem(LVIF_TEXT | LVIF_IMAGE, item, text, 0, 0, image, 0); }

LVITEMW CListCtrl::ItemRecord(UINT mask, int item, std::wstring& text, UINT state, UINT state_mask, int image, LPARAM data)
{
    LVITEMW record{};
    record.mask = mask;
    record.iItem = item;
    // Points into the caller's string without copying, which is why `text` is a non-const
    // reference and cannot be a temporary.
    record.pszText = text.data();
    record.state = state;
    record.stateMask = state_mask;
    record.iImage = image;
    record.lParam = data;
    return record;
}

int CListCtrl::InsertItem(UINT mask, int item, LPCWSTR text, UINT state, UINT state_mask, int image, LPARAM data)
{
    // The copy must be declared before the record and stay in this scope, since the record points
    // into it while the message is handled. Null text becomes an empty string.
    std::wstring copy = text != nullptr ? text : L"";
    const LVITEMW record = ItemRecord(mask, item, copy, state, state_mask, image, data);
    return InsertItem(&record);
}

BOOL CListCtrl::DeleteItem(int item) { return static_cast<BOOL>(Send(this, LVM_DELETEITEM, static_cast<WPARAM>(item))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(Send(this, LVM_DELETEALLITEMS)); }
// The caller chooses the row with iItem and the fields with mask before the call; for text,
// pszText and cchTextMax must describe a buffer as well.
BOOL CListCtrl::GetItem(LVITEMW* item) const { return static_cast<BOOL>(Send(this, LVM_GETITEMW, 0, Ptr(item))); }
BOOL CListCtrl::SetItem(const LVITEMW* item) { return static_cast<BOOL>(Send(this, LVM_SETITEMW, 0, Ptr(item))); }

// The row goes in WPARAM, so iItem in the record stays 0; only the column, the buffer and its size
// are taken from it. Returns the number of characters written.
int CListCtrl::GetItemText(int item, int sub_item, LPWSTR buffer, int size) const
{
    LVITEMW record{};
    record.iSubItem = sub_item;
    record.pszText = buffer;
    record.cchTextMax = size;
    return static_cast<int>(Send(this, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), Ptr(&record)));
}

std::wstring CListCtrl::GetItemText(int item, int sub_item) const
{
    // Room for 1023 characters and the terminator; a longer text comes back cut to fit.
    std::wstring text(1024, L'\0');
    const int n = GetItemText(item, sub_item, text.data(), static_cast<int>(text.size()));
    // Drops the unused tail: a five-character text shrinks the string from 1024 to 5, and an empty
    // one to 0.
    text.resize(static_cast<size_t>(n));
    return text;
}

// Works on a cell that already has a row: the row goes in WPARAM and the column in iSubItem, with
// 0 for the row's own label. Null clears the text.
BOOL CListCtrl::SetItemText(int item, int sub_item, LPCWSTR text)
{
    LVITEMW record{};
    record.iSubItem = sub_item;
    std::wstring copy = text != nullptr ? text : L"";
    record.pszText = copy.data();
    return static_cast<BOOL>(Send(this, LVM_SETITEMTEXTW, static_cast<WPARAM>(item), Ptr(&record)));
}

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    LVITEMW record{};
    record.mask = LVIF_PARAM;
    record.iItem = item;
    // 0 is returned both when the row cannot be read and when 0 was stored, so callers that must
    // tell them apart should not store 0.
    return GetItem(&record) ? static_cast<DWORD_PTR>(record.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEMW record{};
    // With only LVIF_PARAM in the mask, the row's text, image and state stay as they are.
    record.mask = LVIF_PARAM;
    record.iItem = item;
    record.lParam = static_cast<LPARAM>(data);
    return SetItem(&record);
}

UINT CListCtrl::GetItemState(int item, UINT mask) const { return static_cast<UINT>(Send(this, LVM_GETITEMSTATE, static_cast<WPARAM>(item), static_cast<LPARAM>(mask))); }

// Changes only the bits in `mask`: SetItemState(3, 0, LVIS_SELECTED) deselects row 3 and leaves
// its focus alone. An item of -1 applies the change to every row.
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEMW record{};
    record.state = state;
    record.stateMask = mask;
    return static_cast<BOOL>(Send(this, LVM_SETITEMSTATE, static_cast<WPARAM>(item), Ptr(&record)));
}

// The search starts after `item`, so -1 includes row 0. To walk the selection, begin with
// GetNextItem(-1, LVNI_SELECTED) and pass each result back in until -1 is returned.
int CListCtrl::GetNextItem(int item, int flags) const { return static_cast<int>(Send(this, LVM_GETNEXTITEM, static_cast<WPARAM>(item), MAKELPARAM(static_cast<WORD>(flags), 0))); }
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(Send(this, LVM_GETSELECTEDCOUNT)); }

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const
{
    if (rect == nullptr)
        return FALSE;
    // The rectangle is input as well as output: the control reads from `left` which part of the
    // row is wanted (LVIR_...), then overwrites all four sides.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(Send(this, LVM_GETITEMRECT, static_cast<WPARAM>(item), Ptr(rect)));
}

BOOL CListCtrl::GetSubItemRect(int item, int sub_item, int code, CRect& rect) const
{
    // Before the call `top` carries the column and `left` the wanted part; the control replaces
    // both with coordinates, so whatever the caller had in rect is lost.
    rect.top = sub_item;
    rect.left = code;
    return static_cast<BOOL>(Send(this, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), Ptr(static_cast<RECT*>(&rect))));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    // Starts with no flags and item -1, the value that means no row; the control fills in the rest
    // from the point, which is in the list's client coordinates.
    LVHITTESTINFO info{point, 0, -1, 0};
    const int item = HitTest(&info);
    if (flags != nullptr)
        *flags = info.flags;
    return item;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const { return static_cast<int>(Send(this, LVM_HITTEST, 0, Ptr(info))); }
int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const { return static_cast<int>(Send(this, LVM_SUBITEMHITTEST, 0, Ptr(info))); }

// `compare` receives the stored values (SetItemData) of two rows, not their indexes, with `data`
// as its third argument. Rows therefore need useful item data before sorting.
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
{
    return static_cast<BOOL>(Send(this, LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(compare)));
}

BOOL CListCtrl::EnsureVisible(int item, BOOL partial_ok) { return static_cast<BOOL>(Send(this, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partial_ok)); }
int CListCtrl::GetTopIndex() const { return static_cast<int>(Send(this, LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(Send(this, LVM_GETCOUNTPERPAGE)); }

COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(Send(this, LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF colour) { return static_cast<BOOL>(Send(this, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(colour))); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(Send(this, LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF colour) { return static_cast<BOOL>(Send(this, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(colour))); }
BOOL CListCtrl::SetTextBkColor(COLORREF colour) { return static_cast<BOOL>(Send(this, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(colour))); }
DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(Send(this, LVM_GETEXTENDEDLISTVIEWSTYLE)); }
// A WPARAM of 0 means no mask, so the whole extended style is replaced. To add one bit, combine it
// with GetExtendedStyle() first. Returns the previous style.
DWORD CListCtrl::SetExtendedStyle(DWORD style) { return static_cast<DWORD>(Send(this, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style))); }
HIMAGELIST CListCtrl::SetImageList(HIMAGELIST list, int kind) { return reinterpret_cast<HIMAGELIST>(Send(this, LVM_SETIMAGELIST, static_cast<WPARAM>(kind), Ptr(list))); }
// Passes only the handle, so the CImageList object still owns it; null takes away the list of that
// kind.
HIMAGELIST CListCtrl::SetImageList(CImageList* list, int kind) { return SetImageList(list != nullptr ? list->GetSafeHandle() : nullptr, kind); }
HIMAGELIST CListCtrl::GetImageList(int kind) const { return reinterpret_cast<HIMAGELIST>(Send(this, LVM_GETIMAGELIST, static_cast<WPARAM>(kind))); }

// Empty defaults: a list without owner drawing needs neither, and an owner-drawn one overrides
// them.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
void CListCtrl::MeasureItem(LPMEASUREITEMSTRUCT) {}

// TRUE tells the caller the message was dealt with here, even when the empty defaults ran;
// `result` is left untouched for these two. Anything else goes to the base class.
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lparam));
        return TRUE;
    }
    if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lparam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wparam, lparam, result);
}
