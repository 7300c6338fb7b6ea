#pragma once

#include "CTsComboBox.h"
#include "ComboItemTexts.h"

#include <string>

// The combo box the pages embed: wide-text items and caller data kept in the control object,
// the list holding only each item's numeric key (so a sorted list orders by the texts here).
class CTsWComboBox : public CTsComboBox {
public:
    int AddStringW(const std::wstring& text);
    int AddString(const wchar_t* text) { return AddStringW(text != nullptr ? text : L""); }
    int InsertString(int index, const std::wstring& text);
    // A key's first data stays; CB_ERR for an index without key.
    int SetItemData(int index, DWORD data);
    DWORD GetItemData(int index) const;
    int SetCurSel(int index);
    BOOL GetLBText(int index, std::wstring& text) const;
    int DeleteString(int index);
    int FindStringExact(int start, const std::wstring& text) const;
    int SelectString(int start, const std::wstring& text);

protected:
    void DrawItemText(const DRAWITEMSTRUCT* item, CDC* dc) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    int CompareItem(LPCOMPAREITEMSTRUCT item) override;
    afx_msg BOOL OnSelChange();
    afx_msg void OnChar(UINT character, UINT repeat, UINT flags);

    DECLARE_MESSAGE_MAP()

private:
    int KeyAt(int index) const;
    void ShowInEdit(int index);

    ComboItemTexts m_items;
    std::wstring m_adding;
};
