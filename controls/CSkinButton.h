#pragma once

#include "CMyBitmap.h"

#include "ui/CButton.h"

// A push button drawn from a strip of three pictures (normal, hover, pressed); its window takes
// the shape of the strip's pixels that are not magenta. It sends no click of its own: its owner
// sees the button-down message of the button window.
class CSkinButton : public CButton {
public:
    static constexpr COLORREF kMagenta = 0xFF00FF;

    CSkinButton();
    ~CSkinButton() override;

    // Borrows the strip; the button becomes one picture big, its top-left corner staying.
    BOOL SetBitmap(HBITMAP strip);
    // Loads the strip from a picture file in place of the present one (which it frees).
    BOOL LoadBitmapFile(const wchar_t* path);
    BOOL EnableButton(BOOL enable);
    void SetRoundRegion();
    void SetTextColor(COLORREF colour) { m_textColor = colour; }

    BOOL HasFace() const { return m_hasFace; }
    BOOL IsHovering() const { return m_hover; }
    BOOL IsPressed() const { return m_pressed; }
    // The picture the last painting showed: 0 normal, 1 hover, 2 pressed, focused or disabled.
    int GetShownPicture() const { return m_shown; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnEnable(BOOL enable);

    DECLARE_MESSAGE_MAP()

private:
    void RepaintNow();
    bool InShape(CPoint point) const;
    void ReleaseFace();

    CMyBitmap m_face;
    BOOL m_ownsFace = FALSE;
    BOOL m_hasFace = FALSE;
    BOOL m_hover = FALSE;
    BOOL m_pressed = FALSE;
    BOOL m_focused = FALSE;
    BOOL m_enabled = TRUE;
    COLORREF m_textColor;
    int m_shown = -1;
};
