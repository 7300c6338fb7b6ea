#pragma once

#include "CSkinPicture.h"
#include "SkinnedControls.h"

#include "ui/CComboBox.h"

// A combo box with a flat border of a chosen colour, a skinned drop-down arrow that follows
// hover and press, and owner-drawn items in fixed colours.
class CTsComboBox : public CComboBox, public vudo::ITsComboBox {
public:
    BOOL SetArrowPicture(HBITMAP bitmap, int columns, int rows) override;
    void SetWindowRect(const RECT* rect, BOOL unused) override;
    void SetBorderColor(COLORREF colour) override { m_borderColour = colour; }
    void SetBorder(BOOL draw) override { m_drawBorder = draw != FALSE; }

    int GetArrowState() const { return m_arrowState; }
    bool IsHover() const { return m_hover; }
    RECT GetArrowRect() const;

protected:
    // The content of one item in its rectangle, the colours already set.
    virtual void DrawItemText(const DRAWITEMSTRUCT* item, CDC* dc);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void PreSubclassWindow() override;
    bool IsDropDownList() const { return m_isDropDownList; }

    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

    UINT m_itemFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;

private:
    void UpdateArrowState();
    void StartHoverTimer();
    bool InHoverArea(POINT client_point) const;

    CSkinPicture m_arrow;
    int m_arrowColumns = 0;
    int m_arrowRows = 0;
    bool m_hover = false;
    bool m_pressed = false;
    int m_arrowState = 0;
    bool m_timerRunning = false;
    bool m_isDropDown = false;
    bool m_isDropDownList = false;
    int m_arrowWidth = 16;
    COLORREF m_borderColour = 0;
    COLORREF m_itemBk = 0xFFFFFF;
    COLORREF m_itemText = 0;
    COLORREF m_selectedBk = 0;
    COLORREF m_selectedText = 0xFFFFFF;
    COLORREF m_disabledBk = 0xFFFFFF;
    COLORREF m_disabledText = 0x808080;
    bool m_drawBorder = false;
    int m_borderWidth = 1;
};
