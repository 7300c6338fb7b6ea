/*
 * Wraps the scroll functions with SB_CTL, which addresses the scroll-bar control itself rather
 * than a bar in a window's frame.
 */
#include "ui/CScrollBar.h"

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(L"ScrollBar", L"", style, rect, parent, id);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw)
{
    if (info == nullptr)
        return FALSE;
    ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
    // The API's own result is a thumb position, where 0 is valid, so it can't serve as a success
    // flag.
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask)
{
    if (info == nullptr)
        return FALSE;
    // Replaces any mask the caller set; cbSize stays the caller's to fill.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}

int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
int CScrollBar::SetScrollPos(int pos, BOOL redraw) { return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw); }

void CScrollBar::SetScrollRange(int min, int max, BOOL redraw)
{
    // SIF_RANGE makes the zeros for page and position ignored.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
    ::SetScrollInfo(m_hWnd, SB_CTL, &info, redraw);
}
