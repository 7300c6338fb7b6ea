#pragma once

#include "ui/CHeaderCtrl.h"

#include <string>
#include <vector>

// The alignment codes of the colour list's columns: "0" left, "1" centre, "2" right.
std::wstring AlignCodeOf(int list_format);
// The DrawText format of a code, moving the rectangle's edge 3 pixels in for left and right.
UINT AlignTextRect(const std::wstring& code, RECT& rect);
// The font the colour list draws its titles and cells in ("宋体" of that size).
HFONT CreateListFont(int height, int width);

// The header of the colour list: every column title over a vertical gradient, in its own font
// size and colour, aligned by the column's code, with a height factor applied at each layout.
class CHeaderCtrlCl : public CHeaderCtrl {
    friend class CListCtrlCl;

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnLayout(WPARAM wparam, LPARAM lparam);
    DECLARE_MESSAGE_MAP()

private:
    void PaintBand(CDC& dc, const RECT& band) const;

    std::vector<std::wstring> m_texts;
    std::vector<std::wstring> m_aligns;
    int m_red = 171;
    int m_green = 199;
    int m_blue = 235;
    int m_gradientStep = 8;
    float m_heightFactor = 1.0F;
    int m_fontHeight = 15;
    int m_fontWidth = 0;
    COLORREF m_textColor = 0;
};
