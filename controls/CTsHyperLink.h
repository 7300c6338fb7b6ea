#pragma once

#include "gdi/CFont.h"
#include "ui/CStatic.h"
#include "ui/CToolTipCtrl.h"

#include <string>

// Sent to the parent when a link with notification on is clicked: wParam the control id.
extern const UINT WM_TSHYPERLINK_CLICKED;

// A static turned into a web link: link colours, an underline while the pointer is over it, the
// hand cursor, the address as its tooltip, a window fitted to its text, and a click that opens
// the address in the desktop's browser. With the focus (a tab stop where its dialog makes it
// one) it shows the focus frame once the keyboard is in use, and Enter or Space opens it too.
class CTsHyperLink : public CStatic {
public:
    static constexpr UINT_PTR kHoverTimer = 100;

    CTsHyperLink();
    ~CTsHyperLink() override;

    void SetURL(const std::wstring& url);
    const std::wstring& GetURL() const { return m_url; }
    void SetLinkText(const std::wstring& text);
    void SetBackgroundColor(COLORREF colour);
    // Above 32 on success; an empty address counts as success (36) without opening anything.
    static INT_PTR OpenURL(const std::wstring& url, int show, BOOL newWindow);

    BOOL IsOverControl() const { return m_overControl; }
    BOOL IsVisited() const { return m_visited; }
    // The colour the text is drawn in now.
    COLORREF CurrentTextColor() const;

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnClicked();
    afx_msg HBRUSH CtlColor(CDC* dc, UINT kind);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg LRESULT OnGetDlgCode(WPARAM key, LPARAM message);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnKillFocus(CWnd* next);

    DECLARE_MESSAGE_MAP()

private:
    void PositionWindow();
    void ApplyUnderline();

    COLORREF m_linkColor = 0xEE0000;
    COLORREF m_visitedColor = 0x8B1A55;
    COLORREF m_hoverColor = 0x0000FF;
    COLORREF m_backgroundColor = static_cast<COLORREF>(-1);
    HBRUSH m_backgroundBrush = nullptr;
    BOOL m_overControl = FALSE;
    BOOL m_visited = FALSE;
    int m_underline = -1;
    BOOL m_adjustToFit = TRUE;
    std::wstring m_url;
    CFont m_underlineFont;
    CFont m_plainFont;
    HCURSOR m_linkCursor = nullptr;
    CToolTipCtrl m_tooltip;
    UINT_PTR m_timerId = kHoverTimer;
    BOOL m_openOnClick = TRUE;
    BOOL m_notifyParent = FALSE;
    BOOL m_tooltipOn = TRUE;
    BOOL m_newWindow = FALSE;
};
