/*
 * Wraps a tree-view window: calls become TVM_ messages, and the items, their text, data and state
 * stay in the control. The item getters and setters fill a TVITEMW whose mask names the fields in
 * play, then pass through GetItem or SetItem. Check marks are built on top of the item state, and
 * the simpler InsertItem overloads end in the one that takes a record.
 */
#include "ui/CTreeCtrl.h"

#include "ui/control_messages.h"

#include <cwchar>
#include <memory>

using platform::ui::Ptr;
using platform::ui::Send;

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"SysTreeView32", L"", style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCTW* insert)
{
    return reinterpret_cast<HTREEITEM>(Send(this, TVM_INSERTITEMW, 0, Ptr(insert)));
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    // pszText is not const, so the text goes through a writable copy. The copy lives only until
    // this function returns. A null text becomes an empty label.
    std::wstring copy = text != nullptr ? text : L"";
    insert.item.pszText = copy.data();
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selected_image, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    // The control reads just the fields named here; without the two image bits, iImage and
    // iSelectedImage would be ignored.
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    std::wstring copy = text != nullptr ? text : L"";
    insert.item.pszText = copy.data();
    insert.item.iImage = image;
    insert.item.iSelectedImage = selected_image;
    return InsertItem(&insert);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) { return static_cast<BOOL>(Send(this, TVM_DELETEITEM, 0, Ptr(item))); }
// Deleting the root stands for deleting every item.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) { return static_cast<BOOL>(Send(this, TVM_EXPAND, code, Ptr(item))); }
UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(Send(this, TVM_GETCOUNT)); }
UINT CTreeCtrl::GetVisibleCount() const { return static_cast<UINT>(Send(this, TVM_GETVISIBLECOUNT)); }
// The navigation helpers in the header all come through here, each with its own TVGN_ code; null
// means there is no such item.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const { return reinterpret_cast<HTREEITEM>(Send(this, TVM_GETNEXTITEM, code, Ptr(item))); }

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    TVITEMW record{};
    record.mask = TVIF_CHILDREN | TVIF_HANDLE;
    record.hItem = item;
    // FALSE covers both an item without children and a failed query.
    return GetItem(&record) && record.cChildren != 0;
}

BOOL CTreeCtrl::Select(HTREEITEM item, UINT code) { return static_cast<BOOL>(Send(this, TVM_SELECTITEM, code, Ptr(item))); }
BOOL CTreeCtrl::GetItem(TVITEMW* item) const { return static_cast<BOOL>(Send(this, TVM_GETITEMW, 0, Ptr(item))); }
BOOL CTreeCtrl::SetItem(TVITEMW* item) { return static_cast<BOOL>(Send(this, TVM_SETITEMW, 0, Ptr(item))); }

std::wstring CTreeCtrl::GetItemText(HTREEITEM item) const
{
    // Left unfilled: the text is read up to its end only.
    constexpr int kLongest = 4096;
    const auto text = std::make_unique_for_overwrite<wchar_t[]>(kLongest);
    // Ends the text at once, so the uninitialised rest is not read if the control writes nothing.
    text[0] = L'\0';
    TVITEMW record{};
    record.mask = TVIF_TEXT | TVIF_HANDLE;
    record.hItem = item;
    record.pszText = text.get();
    // The limit includes the terminator, so a longer label is cut.
    record.cchTextMax = kLongest;
    if (!GetItem(&record))
        return {};
    // Bounded by the buffer, so the scan stops at 4096 characters even without a terminator.
    return std::wstring(text.get(), ::wcsnlen(text.get(), kLongest));
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text)
{
    TVITEMW record{};
    record.mask = TVIF_TEXT | TVIF_HANDLE;
    record.hItem = item;
    // A writable copy that outlives the SetItem call below; null clears the label.
    std::wstring copy = text != nullptr ? text : L"";
    record.pszText = copy.data();
    return SetItem(&record);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEMW record{};
    record.mask = TVIF_PARAM | TVIF_HANDLE;
    record.hItem = item;
    // A result of 0 is ambiguous: either the query failed or the stored value is 0.
    return GetItem(&record) ? static_cast<DWORD_PTR>(record.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    TVITEMW record{};
    record.mask = TVIF_PARAM | TVIF_HANDLE;
    record.hItem = item;
    record.lParam = static_cast<LPARAM>(data);
    return SetItem(&record);
}

// The item travels in WPARAM here and the mask in LPARAM, unlike most item messages in this class.
UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const { return static_cast<UINT>(Send(this, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), static_cast<LPARAM>(mask))); }

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    TVITEMW record{};
    record.mask = TVIF_STATE | TVIF_HANDLE;
    record.hItem = item;
    record.state = state;
    // Just the bits set in mask change. A bit set in state but not in mask has no effect, so
    // unrelated state such as selection survives.
    record.stateMask = mask;
    return SetItem(&record);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selected_image) const
{
    TVITEMW record{};
    record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    record.hItem = item;
    // On failure both outputs keep their former values.
    if (!GetItem(&record))
        return FALSE;
    image = record.iImage;
    selected_image = record.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selected_image)
{
    TVITEMW record{};
    record.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
    record.hItem = item;
    record.iImage = image;
    record.iSelectedImage = selected_image;
    return SetItem(&record);
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const
{
    // The state image index sits in bits 12 to 15: 1 is unchecked, 2 is checked. 0x2000 gives 2 -
    // 1 = 1, so TRUE; 0x1000 gives 0. With no state image, 0 - 1 wraps to the largest UINT, which
    // is also FALSE.
    return ((GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check)
{
    // Stores index 2 as 0x2000 or index 1 as 0x1000, the values GetCheck reads back. The mask
    // keeps the item's other state bits.
    return SetItemState(item, (check ? 2u : 1u) << 12, TVIS_STATEIMAGEMASK);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL text_only) const
{
    // TVM_GETITEMRECT takes its item through the memory of the rectangle it fills, so the handle
    // is written over the start of rect before the send. When the call fails, rect does not hold
    // usable coordinates.
    if (rect == nullptr)
        return FALSE;
    *reinterpret_cast<HTREEITEM*>(rect) = item;
    return static_cast<BOOL>(Send(this, TVM_GETITEMRECT, static_cast<WPARAM>(text_only), Ptr(rect)));
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    TVHITTESTINFO info{point, 0, nullptr};
    const HTREEITEM item = HitTest(&info);
    // Filled even when no item was hit, since the flags then tell where the point fell.
    if (flags != nullptr)
        *flags = info.flags;
    return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const { return reinterpret_cast<HTREEITEM>(Send(this, TVM_HITTEST, 0, Ptr(info))); }
BOOL CTreeCtrl::SortChildren(HTREEITEM item, BOOL recurse) { return static_cast<BOOL>(Send(this, TVM_SORTCHILDREN, static_cast<WPARAM>(recurse), Ptr(item))); }
BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) { return static_cast<BOOL>(Send(this, TVM_ENSUREVISIBLE, 0, Ptr(item))); }
// Returns the list that was set before; it is not destroyed here, so its release remains with the
// caller.
HIMAGELIST CTreeCtrl::SetImageList(HIMAGELIST list, int kind) { return reinterpret_cast<HIMAGELIST>(Send(this, TVM_SETIMAGELIST, static_cast<WPARAM>(kind), Ptr(list))); }
// A null object removes the list.
HIMAGELIST CTreeCtrl::SetImageList(CImageList* list, int kind) { return SetImageList(list != nullptr ? list->GetSafeHandle() : nullptr, kind); }
HIMAGELIST CTreeCtrl::GetImageList(int kind) const { return reinterpret_cast<HIMAGELIST>(Send(this, TVM_GETIMAGELIST, static_cast<WPARAM>(kind))); }
UINT CTreeCtrl::GetIndent() const { return static_cast<UINT>(Send(this, TVM_GETINDENT)); }
void CTreeCtrl::SetIndent(UINT indent) { Send(this, TVM_SETINDENT, indent); }
int CTreeCtrl::GetItemHeight() const { return static_cast<int>(Send(this, TVM_GETITEMHEIGHT)); }
// Just the low 16 bits are sent: 70000 arrives as 4464, and -1 as 0xFFFF.
int CTreeCtrl::SetItemHeight(int height) { return static_cast<int>(Send(this, TVM_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<WORD>(height)))); }
// Returns the previous colour, so a caller can restore it later.
COLORREF CTreeCtrl::SetBkColor(COLORREF colour) { return static_cast<COLORREF>(Send(this, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(colour))); }
COLORREF CTreeCtrl::SetTextColor(COLORREF colour) { return static_cast<COLORREF>(Send(this, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(colour))); }
