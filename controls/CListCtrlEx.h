#pragma once

#include "CHeaderCtrlEx.h"

#include "ui/CListCtrl.h"

#include <deque>

// A report list in which every row has its own background colour, kept in step with the rows
// through insertions, deletions and sorts. It draws its cells itself, paints through an
// off-screen bitmap, and selects a range of rows when the left button is dragged over them.
class CListCtrlEx : public CListCtrl {
public:
    CListCtrlEx();

    int InsertItem(int item, LPCWSTR text, COLORREF colour);
    int InsertItem(int item, LPCWSTR text, int image, COLORREF colour);
    int InsertItem(UINT mask, int item, LPCWSTR text, UINT state, UINT state_mask, int image, LPARAM data,
                   COLORREF colour);
    int InsertItem(const LVITEMW* item, COLORREF colour);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    // Rows keep their colours through the sort.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
    void SetItemColor(int item, COLORREF colour);
    COLORREF GetItemColor(int item) const;

    CHeaderCtrlEx& GetHeader() { return m_header; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void InsertColour(int item, COLORREF colour);
    void RemoveColour(int item);
    void InvalidateRow(int item);
    void SelectRows(int first, int last, bool select);

    std::deque<COLORREF> m_itemColorList;
    CHeaderCtrlEx m_header;
    COLORREF m_selectedColor;
    int m_dragAnchor = -1;
    int m_dragLast = -1;
};
