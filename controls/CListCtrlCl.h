#pragma once

#include "CHeaderCtrlCl.h"

#include "ui/CListCtrl.h"

#include <list>

// One colour assignment of the colour list: a column's or a single cell's.
struct ListColorEntry {
    int row;
    int column;
    COLORREF colour;
};

// An owner-drawn report list whose cells take a background and a text colour per column or per
// cell, with a settable row height and row font size, under a gradient header (CHeaderCtrlCl).
// A colour is looked up from the first entry set for its column or cell: setting one again
// adds an entry that is never found, until ClearColorList empties the cell backgrounds.
class CListCtrlCl : public CListCtrl {
public:
    int InsertColumn(int column, LPCWSTR text, int format = LVCFMT_LEFT, int width = -1, int sub_item = -1);
    BOOL DeleteColumn(int column);
    void SetHeaderBkColor(int red, int green, int blue, int step);
    void SetHeaderHeight(float factor);
    void SetHeaderFontHW(int height, int width);
    void SetHeaderTextColor(COLORREF colour);
    BOOL SetTextColor(COLORREF colour);
    void SetFontHW(int height, int width);
    void SetRowHeight(int height);
    void SetColColor(int column, COLORREF colour);
    void SetItemColor(int column, int row, COLORREF colour);
    void SetRowColor(int row, COLORREF colour);
    void SetColTextColor(int column, COLORREF colour);
    void SetItemTextColor(int column, int row, COLORREF colour);
    void ClearColorList();

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;

    CHeaderCtrlCl m_header;

private:
    static const ListColorEntry* FindColumn(const std::list<ListColorEntry>& list, int column);
    static const ListColorEntry* FindCell(const std::list<ListColorEntry>& list, int column, int row);

    int m_rowHeight = 0;
    std::list<ListColorEntry> m_colBkColors;
    std::list<ListColorEntry> m_cellBkColors;
    std::list<ListColorEntry> m_colTextColors;
    std::list<ListColorEntry> m_cellTextColors;
    COLORREF m_textColor = 0;
    int m_fontHeight = 12;
    int m_fontWidth = 0;
};
