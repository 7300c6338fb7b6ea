#pragma once
// The standard combo box: a drop-down list (CBS_DROPDOWNLIST) or an editable field
// (CBS_DROPDOWN) over a list. Owner-drawn lists (CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE)
// without CBS_HASSTRINGS hold only each item's data (the value given to AddString); their
// items are drawn by DrawItem, measured by MeasureItem, and with CBS_SORT placed by
// CompareItem (item 1 is the item in the list, item 2 the one being added), all reflected to
// the control by its parent. Selecting by program sends no CBN_SELCHANGE; the user's
// selection does. The window keeps the height of its selection field; the height it is given
// is that of the dropped list.

#include "ui/CWnd.h"

#include <string>

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The item's index, CB_ERR or CB_ERRSPACE.
    int AddString(LPCWSTR text);
    int InsertString(int index, LPCWSTR text);
    // The number of items left, or CB_ERR.
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // -1 clears the selection; returns CB_ERR for it and for an index out of range.
    int SetCurSel(int index);
    int GetLBText(int index, LPWSTR buffer) const;
    void GetLBText(int index, std::wstring& text) const;
    int GetLBTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    // Prefix match, no letter case, starting after `start` and wrapping; -1 searches all.
    int FindString(int start, LPCWSTR text) const;
    int FindStringExact(int start, LPCWSTR text) const;
    int SelectString(int start, LPCWSTR text);
    // index -1: the selection field.
    int SetItemHeight(int index, UINT height);
    int GetItemHeight(int index) const;
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
    BOOL LimitText(int limit);
    DWORD GetEditSel() const;
    BOOL SetEditSel(int start, int end);

    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
    // -1: item 1 sorts before item 2; 0: together; 1: after.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT item);
    virtual void DeleteItem(LPDELETEITEMSTRUCT item);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
};
