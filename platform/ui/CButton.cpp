/*
 * Wraps the button control by sending it messages, so the check, push and style state lives in the
 * window and not in this object. Owner drawing arrives from the parent through OnChildNotify.
 */
#include "ui/CButton.h"

#include "ui/dialog_template.h"
#include "ui/ui_window.h"

BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_BUTTONW, caption, style, rect, parent, id);
}

int CButton::GetCheck() const { return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int check) { ::SendMessageW(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL pushed) { ::SendMessageW(m_hWnd, BM_SETSTATE, static_cast<WPARAM>(pushed), 0); }
// The low 16 bits hold the button's own style bits: 0x50010003 gives 0x0003.
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { ::SendMessageW(m_hWnd, BM_SETSTYLE, style, redraw); }

// Draws nothing by default; an owner-drawn button overrides it.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wparam, lparam, result);
    // Reported as handled even when DrawItem is not overridden; `result` is left unwritten.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lparam));
    return TRUE;
}
