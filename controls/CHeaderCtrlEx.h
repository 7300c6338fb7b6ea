#pragma once

#include "ui/CHeaderCtrl.h"

// The header of the row-colour list: column titles over a vertical gradient, the column under
// the pointer in a darker gradient while the left button is held on the header.
class CHeaderCtrlEx : public CHeaderCtrl {
public:
    void SetBkColor(COLORREF colour) { m_bkColor = colour; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_bkColor = RGB(249, 250, 255);
    COLORREF m_pressedColor = RGB(139, 119, 101);
    int m_gradientStep = 8;
    BYTE m_pressed = 0;
};
