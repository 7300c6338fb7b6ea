/*
 * Drives a progress-bar window by turning calls into PBM_ messages, with position, range and step
 * kept by the control.
 */
#include "ui/CProgressCtrl.h"

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(PROGRESS_CLASSW, L"", style, rect, parent, id);
}

void CProgressCtrl::SetRange(short lower, short upper)
{
    // Both limits share one LPARAM, 16 bits each; a range beyond short needs SetRange32.
    SendMessage(PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper)));
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    // TRUE asks for the lower limit and FALSE for the upper, so reading both takes two messages.
    lower = static_cast<int>(::SendMessageW(m_hWnd, PBM_GETRANGE, TRUE, 0));
    upper = static_cast<int>(::SendMessageW(m_hWnd, PBM_GETRANGE, FALSE, 0));
}

// Returns the position before the change, as PBM_SETPOS does.
int CProgressCtrl::SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos), 0)); }
int CProgressCtrl::GetPos() const { return static_cast<int>(::SendMessageW(m_hWnd, PBM_GETPOS, 0, 0)); }
int CProgressCtrl::SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step), 0)); }
int CProgressCtrl::StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT, 0, 0)); }
