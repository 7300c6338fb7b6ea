#pragma once

#include "CSkinPicture.h"

#include "ui/CButton.h"

#include <memory>
#include <set>
#include <string>

class CTsWTipCtrl;

// The common base of the skinned buttons: a picture sheet (one column per draw state, one row
// per check state or selectable row), the parent's background, a caption drawn by the button
// itself in a per-state colour, and its own hover and press tracking. It draws nothing itself.
class CTsButtonBasic : public CButton {
public:
    CTsButtonBasic();
    ~CTsButtonBasic() override;

    // Borrows the bitmap; with resize the window becomes one cell big. FALSE for null.
    BOOL SetPicture(HBITMAP bitmap, int columns, int rows, BOOL resize);
    void SetParentBackground(HBITMAP bitmap);
    void SetText(const std::wstring& text);
    std::wstring GetText() const { return m_caption; }
    void SetTextColor(COLORREF colour, int state);
    BOOL SetTooltipText(const std::wstring& text, BOOL activate);
    BOOL ActivateTooltip(BOOL activate);
    std::wstring GetTooltipText();
    void Subscribe(UINT code);
    std::size_t Unsubscribe(UINT code);

    int GetDrawState() const { return m_drawState; }
    bool IsHover() const { return m_hover; }
    bool IsPressed() const { return m_pressed; }

protected:
    virtual void UpdateDrawState(const DRAWITEMSTRUCT* item);
    // Called before a subscribed notification goes to the parent; non-zero swallows it.
    virtual BOOL OnNotifyParent(UINT code);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void PreSubclassWindow() override;

    // The caption's colour in the current draw state; `fallback` when none was set.
    COLORREF CaptionColour(COLORREF fallback) const;
    // The caption in `room`, word-wrapped when it is wider and there is room for two lines;
    // where it went.
    RECT DrawCaption(HDC dc, const RECT& room, UINT base_format, bool shrink_to_line);
    // The keyboard's marks in the caption's colour: the focus frame round `around` once the
    // keyboard is in use, the default frame round the whole of a default push button.
    void DrawKeyboardMarks(const DRAWITEMSTRUCT* item, const RECT& around);
    // The check-box and radio look: the parent's background under the button, the box cell of
    // `row` at one side, the caption beside it.
    void DrawBoxItem(const DRAWITEMSTRUCT* item, SIZE box, int row);
    // The size of one cell of a bitmap; `fallback` when it cannot be read.
    static SIZE CellSize(HBITMAP bitmap, int columns, int rows, SIZE fallback);
    void Notify(UINT code, LPARAM lparam);
    bool WasSet(int state) const { return m_colourSet[state]; }

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnKillFocus(CWnd* new_window);
    afx_msg UINT OnGetDlgCode();

    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CTsWTipCtrl> m_tooltip;
    CSkinPicture m_picture;
    CSkinPicture m_parentBackground;
    std::set<UINT> m_subscriptions;
    std::wstring m_caption;
    COLORREF m_colours[4] = {0, 0, 0, 0};
    bool m_colourSet[4] = {false, false, false, false};
    int m_columns = 1;
    int m_rows = 1;
    int m_drawState = 0;
    bool m_selected = false;
    bool m_focused = false;
    bool m_focusCue = false;  // focused, and the window shows the focus
    bool m_disabled = false;
    DWORD m_buttonType = 0;
    bool m_checkBox = false;
    bool m_autoCheck = false;
    bool m_threeState = false;
    bool m_leftText = false;
    bool m_radio = false;
    bool m_autoRadio = false;
    bool m_pushButton = false;
    bool m_flat = false;
    bool m_defaultPush = false;
    bool m_hover = false;
    bool m_pressed = false;
};
