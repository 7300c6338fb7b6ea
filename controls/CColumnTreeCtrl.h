#pragma once

#include "CCustomTreeChildCtrl.h"

#include "ui/CHeaderCtrl.h"
#include "ui/CScrollBar.h"
#include "ui/CStatic.h"

#include <string>

// A tree whose items have several columns under a resizable header, like a report list with a
// hierarchy. It hosts a header, the tree, a narrow header over the tree's vertical scroll bar
// and a horizontal scroll bar (laid out, never shown). An item's label holds all its column
// texts, each followed by a tab; after the tree has painted an item, the control paints the
// columns, the grid and the highlight over its label. The tree's notifications reach the
// parent as if they came from the column tree. The tree and the headers draw in the font the
// control is given. At most 16 columns.
class CColumnTreeCtrl : public CStatic {
public:
    static constexpr int kMaxColumns = 16;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void Initialize();

    // -1 for a column index of 16 or more, or when the header already has 16 columns.
    int InsertColumn(int column, LPCWSTR text, int format = HDF_LEFT, int width = -1, int sub_item = -1);
    BOOL DeleteColumn(int column);
    void SetItemText(HTREEITEM item, int column, LPCWSTR text);
    std::wstring GetItemText(HTREEITEM item, int column) const;
    // The item at a point of the control, with its hit flags and the column under the point.
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr, int* column = nullptr) const;
    void SetFirstColumnMinWidth(int width) { m_firstColumnMinWidth = width; }

    CCustomTreeChildCtrl& GetTreeCtrl() { return m_tree; }
    CHeaderCtrl& GetHeaderCtrl() { return m_header; }

protected:
    void PreSubclassWindow() override;
    BOOL OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int width, int height);
    afx_msg LRESULT OnHScroll(WPARAM wparam, LPARAM lparam);
    afx_msg LRESULT OnSettingChange(WPARAM wparam, LPARAM lparam);
    afx_msg LRESULT OnSetFont(WPARAM wparam, LPARAM lparam);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnSetFocus(CWnd* previous);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateColumns();
    void RepositionControls();
    int VerticalBarWidth() const;
    int ContentWidth() const;
    int HeaderLayoutHeight();
    LRESULT ItemChanging(const NMHEADERW& note);
    void DrawTreeItem(NMTVCUSTOMDRAW& draw);

    CCustomTreeChildCtrl m_tree;
    CScrollBar m_horzScroll;
    CHeaderCtrl m_header;
    CHeaderCtrl m_headerFiller;
    int m_headerHeight = 0;
    int m_totalWidth = 0;
    int m_xOffset = 0;
    int m_textMargin = 9;
    int m_firstColumnMinWidth = 100;
    BOOL m_updating = FALSE;
    int m_columnWidths[kMaxColumns] = {};
    int m_columnFormats[kMaxColumns] = {};
};

// The piece `column` of a column tree's item label (the texts between tabs); empty when
// missing.
std::wstring LabelPiece(const std::wstring& label, int column);
