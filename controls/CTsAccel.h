#pragma once

#include "CSkinPicture.h"

#include "ui/CStatic.h"

#include <string>
#include <utility>

// A static that lays out and paints a grid: column headers along the top, row headers down the
// left and columns x rows cells, with one-pixel grid lines. The pixels left over by the integer
// cell sizes widen the first columns and rows by one each. A derived class paints the headers,
// the cells and an overlay; the hit tests map points to them.
class CTsAccel : public CStatic {
public:
    CTsAccel();
    ~CTsAccel() override;

    void SetColumnCount(int columns);
    void SetRowCount(int rows);
    void SetHeaderHeight(int height);
    void SetHeaderWidth(int width);

    // -1 outside the cells' span (and while the cell size is 0).
    int ColumnFromX(int x) const;
    int RowFromY(int y) const;
    int HitTestColumnHeader(int x, int y) const;
    int HitTestRowHeader(int x, int y) const;
    // (column, row); (-1, -1) outside the cells.
    std::pair<int, int> CellFromPoint(int x, int y) const;
    // From the first cell to the end of the last, either corner first; empty when an index is
    // out of range.
    RECT GetCellRangeRect(int col1, int row1, int col2, int row2) const;

    RECT GetColumnHeaderRect(int column) const;
    RECT GetRowHeaderRect(int row) const;
    RECT GetCellRect(int column, int row) const;
    RECT GetCornerRect() const;
    RECT GetColumnRect(int column) const;
    RECT GetRowRect(int row) const;

    // The own picture, drawn from its top-left corner when no parent background is set.
    BOOL LoadPictureFile(const std::wstring& path);
    // Borrowed: the part of the owner's background under the control.
    void SetParentBackground(HBITMAP bitmap);

protected:
    virtual void DrawCell(CDC* dc, int column, int row, const RECT* cell) = 0;
    virtual void DrawColumnHeader(CDC* dc, int column, const RECT* header) = 0;
    virtual void DrawRowHeader(CDC* dc, int row, const RECT* header) = 0;
    virtual void DrawOverlay(CDC* dc) = 0;

    void PreSubclassWindow() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()

    CSkinPicture m_picture;
    CSkinPicture m_parentBackground;
    COLORREF m_bkColor = 0xFFFFFF;
    COLORREF m_gridColor = 0x7D7D7D;
    int m_headerHeight = 0;
    int m_headerWidth = 0;
    int m_columns = 0;
    int m_rows = 0;
    int m_columnRemainder = 0;
    int m_rowRemainder = 0;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    RECT m_clientRect{0, 0, 0, 0};
    RECT m_parentRect{0, 0, 0, 0};

private:
    void MeasureClient();
    void MeasureParentRect();
    void ComputeCellSizes();
    int ColumnStart(int column) const;
    int RowStart(int row) const;
};
