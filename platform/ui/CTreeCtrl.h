/*
 * Declares a typed face over the tree-view messages. Items are named by HTREEITEM handles, which
 * come from InsertItem, the navigation calls or HitTest and are passed back to read or change an
 * item. A handle belongs to the tree that gave it and ends with its item.
 */
#pragma once
// The tree view object.

#include "ui/CImageList.h"
#include "ui/CWnd.h"
#include "ui/commctrl.h"

#include <string>

class CTreeCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The caller fills the record, including the mask that says which fields count.
    HTREEITEM InsertItem(const TVINSERTSTRUCTW* insert);
    HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCWSTR text, int image, int selected_image, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    BOOL Expand(HTREEITEM item, UINT code);
    UINT GetCount() const;
    UINT GetVisibleCount() const;

    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    // To walk a level, start here or with GetChildItem and follow GetNextSiblingItem until it
    // returns null.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    // Gives the first child; the others follow as its siblings.
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
    // The selected item is the one holding the caret, the same code that SelectItem sets.
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    BOOL ItemHasChildren(HTREEITEM item) const;

    // TVGN_CARET moves the caret (null takes it away), TVGN_FIRSTVISIBLE scrolls.
    BOOL Select(HTREEITEM item, UINT code);
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }

    // Set mask and hItem before the call; reading text also needs pszText and cchTextMax.
    BOOL GetItem(TVITEMW* item) const;
    BOOL SetItem(TVITEMW* item);
    // Returns an empty string when the query fails, just as for an empty label.
    std::wstring GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCWSTR text);
    // A free value of the caller's, kept with the item. If it is a pointer, this class does not
    // free the target when the item goes.
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    UINT GetItemState(HTREEITEM item, UINT mask) const;
    // Pass in mask each bit to change, including those to be cleared.
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selected_image) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selected_image);
    // Meaningful for a tree with check boxes, where state images 1 and 2 are the two marks.
    BOOL GetCheck(HTREEITEM item) const;
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);
    // TRUE gives the label's bounds alone, FALSE the whole line of the item.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL text_only) const;
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* info) const;
    BOOL EnsureVisible(HTREEITEM item);
    // Orders the item's children (TVI_ROOT: the top level) by label; `recurse` for all levels.
    BOOL SortChildren(HTREEITEM item, BOOL recurse = FALSE);

    // The kind selects the normal or the state images, which are separate lists.
    HIMAGELIST SetImageList(HIMAGELIST list, int kind);
    HIMAGELIST SetImageList(CImageList* list, int kind);
    HIMAGELIST GetImageList(int kind) const;
    UINT GetIndent() const;
    void SetIndent(UINT indent);
    int GetItemHeight() const;
    int SetItemHeight(int height);
    COLORREF SetBkColor(COLORREF colour);
    COLORREF SetTextColor(COLORREF colour);
};
