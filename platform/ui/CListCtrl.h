#pragma once
// The list view object, report mode: columns, rows with a text per column, images, states and
// a value of the program's. An owner-drawn list (LVS_OWNERDRAWFIXED) is drawn by DrawItem and
// measured by MeasureItem, both reflected from the parent.

#include "ui/CImageList.h"
#include "ui/CWnd.h"
#include "ui/commctrl.h"

#include <string>

class CListCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // ---- columns ----
    int InsertColumn(int column, const LVCOLUMNW* info);
    int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int sub_item = -1);
    BOOL DeleteColumn(int column);
    BOOL GetColumn(int column, LVCOLUMNW* info) const;
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    // The header window (a stand-in object unless one is attached to it).
    CWnd* GetHeaderCtrl() const;

    // ---- rows ----
    int GetItemCount() const;
    int InsertItem(const LVITEMW* item);
    int InsertItem(int item, LPCWSTR text);
    int InsertItem(int item, LPCWSTR text, int image);
    int InsertItem(UINT mask, int item, LPCWSTR text, UINT state, UINT state_mask, int image, LPARAM data);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    BOOL GetItem(LVITEMW* item) const;
    BOOL SetItem(const LVITEMW* item);
    std::wstring GetItemText(int item, int sub_item) const;
    int GetItemText(int item, int sub_item, LPWSTR buffer, int size) const;
    BOOL SetItemText(int item, int sub_item, LPCWSTR text);
    DWORD_PTR GetItemData(int item) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    UINT GetItemState(int item, UINT mask) const;
    BOOL SetItemState(int item, UINT state, UINT mask);
    int GetNextItem(int item, int flags) const;
    UINT GetSelectedCount() const;
    BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
    BOOL GetSubItemRect(int item, int sub_item, int code, CRect& rect) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int HitTest(LVHITTESTINFO* info) const;
    int SubItemHitTest(LVHITTESTINFO* info) const;
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
    BOOL EnsureVisible(int item, BOOL partial_ok);
    int GetTopIndex() const;
    int GetCountPerPage() const;

    // ---- looks ----
    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF colour);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF colour);
    BOOL SetTextBkColor(COLORREF colour);
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD style);
    // Returns the previous list of that kind (LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE).
    HIMAGELIST SetImageList(HIMAGELIST list, int kind);
    HIMAGELIST SetImageList(CImageList* list, int kind);
    HIMAGELIST GetImageList(int kind) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
    // An item record of the given fields; its text points into `text`, which must outlive it.
    static LVITEMW ItemRecord(UINT mask, int item, std::wstring& text, UINT state, UINT state_mask, int image,
                              LPARAM data);
};
