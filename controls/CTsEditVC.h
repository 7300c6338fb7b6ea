#pragma once

#include "ui/CEdit.h"

// A single-line edit whose text sits in the middle of a box taller than one line: its client
// area is one line high and the space above and below is painted as frame. The layout is made
// at the dialog manager's first question (WM_GETDLGCODE).
class CTsEditVC : public CEdit {
public:
    void SetBorderColor(COLORREF colour);
    COLORREF GetBorderColor() const { return m_borderColor; }
    const RECT& GetTopStrip() const { return m_rectTopStrip; }
    const RECT& GetBottomStrip() const { return m_rectBottomStrip; }

protected:
    afx_msg LRESULT OnNcCalcSize(WPARAM calcValidRects, LPARAM params);
    afx_msg void OnNcPaint();
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    RECT m_rectBottomStrip{0, 0, 0, 0};
    RECT m_rectTopStrip{0, 0, 0, 0};
    COLORREF m_borderColor = 0;
};
