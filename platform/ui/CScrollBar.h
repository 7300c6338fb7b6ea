/*
 * Gives callers the control's range, page and position without passing its handle or SB_CTL.
 */
#pragma once
// The scroll-bar control object.

#include "ui/CWnd.h"
#include "ui/commctrl.h"

class CScrollBar : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
    // The default mask fetches range, page, position and track position together.
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL);
    int GetScrollPos() const;
    int SetScrollPos(int pos, BOOL redraw = TRUE);
    void SetScrollRange(int min, int max, BOOL redraw = TRUE);
};
