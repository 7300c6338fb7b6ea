#pragma once

#include "CToolTipTreeCtrl.h"

#include "ui/CImageList.h"

// The tree inside a column tree (and, alone, the NVR tree of the NVR selection page): it
// paints through an off-screen bitmap, and takes presses only on its items, where an item's
// label counts only as far as the first column and its first column's text reach.
class CCustomTreeChildCtrl : public CToolTipTreeCtrl {
    friend class CColumnTreeCtrl;

public:
    void GetColumnInfo(int info[6]) const;
    void SetColumnInfo(const int info[6]);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

    int m_firstColumnWidth = 0;
    int m_xOffset = 0;
    int m_columnInfo[6] = {};
    CImageList m_imageList;

private:
    bool IsOnItem(CPoint point) const;
    void Press(UINT flags, CPoint point, bool twice);
};
