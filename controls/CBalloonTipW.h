#pragma once

#include "BalloonLayout.h"

#include "ui/CWnd.h"

#include <string>

// A feedback bubble: a rounded body and a tail whose tip sits on a screen point, showing a
// text; it closes itself when its time-out expires or on any click, and never takes the focus.
class CBalloonTipW : public CWnd {
public:
    static constexpr UINT_PTR kCloseTimer = 100;

    CBalloonTipW();
    ~CBalloonTipW() override;

    // Shows the balloon with its content size fixed at cx x cy.
    void ShowBalloon(POINT anchor, int cx, int cy, const std::wstring& text, HFONT font, HBITMAP icon, UINT timeout_ms);
    void HideBalloon();

    const BalloonGeometry& GetGeometry() const { return m_geometry; }
    BalloonMargins GetMargins() const { return m_margins; }

protected:
    virtual void DrawBalloon(CDC* dc);
    virtual void DrawContent(CDC* dc);
    virtual void LayoutBalloon(int cx, int cy, int x, int y, HBITMAP icon);
    virtual void LayoutBalloonOnMonitor(int cx, int cy, int x, int y, HBITMAP icon);

    // Between showing and the window's creation: the margins of this balloon.
    void SetMargins(BalloonMargins margins) { m_margins = margins; }
    // Before showing: the control (screen) whose edge the tail points at instead of the anchor,
    // empty for the anchor itself.
    void SetTarget(const RECT& target) { m_target = target; }
    // The text rectangle, which the second-text balloon splits.
    RECT& TextRect() { return m_geometry.text; }
    const std::wstring& Text() const { return m_text; }
    int ContentWidth() const { return m_geometry.window.right - m_geometry.window.left; }

    afx_msg int OnCreate(LPCREATESTRUCTW create);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void Close();
    bool EnsureOwner();
    static int IconWidth(HBITMAP icon);

    MonitorArea m_monitor{0, 0, 0, 0};
    BalloonMargins m_margins{4, 4};
    BalloonGeometry m_geometry{};
    RECT m_target{0, 0, 0, 0};
    std::wstring m_text;
    HFONT m_font = nullptr;
    HBITMAP m_icon = nullptr;
    CWnd m_owner;
};
