/*
 * Keeps the tree's mouse handling to the part of an item that shows as its first column, and draws
 * the tree by way of a memory bitmap. Presses and moves all go through IsOnItem: a press on an
 * item selects it and then goes on to the tree, a press elsewhere only takes the focus, and a move
 * elsewhere is dropped.
 */
#include "CCustomTreeChildCtrl.h"

#include "OffscreenPaint.h"

#include "ui/CPaintDC.h"

#include <algorithm>
#include <cstring>

BEGIN_MESSAGE_MAP(CCustomTreeChildCtrl, CToolTipTreeCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CCustomTreeChildCtrl::GetColumnInfo(int info[6]) const
{
    // The size comes from the member because the array parameter is really a pointer; callers must
    // supply room for six ints.
    std::memcpy(info, m_columnInfo, sizeof(m_columnInfo));
}

void CCustomTreeChildCtrl::SetColumnInfo(const int info[6])
{
    std::memcpy(m_columnInfo, info, sizeof(m_columnInfo));
    Invalidate(TRUE);
}

bool CCustomTreeChildCtrl::IsOnItem(CPoint point) const
{
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    if (item == nullptr)
        return false;
    if (flags & (TVHT_ONITEMICON | TVHT_ONITEMBUTTON | TVHT_ONITEMSTATEICON))
        return true;
    CRect text;
    GetItemRect(item, &text, TRUE);
    // With full-row selection the row counts from the label's left edge to the client's right
    // edge, so the indent left of it still misses.
    if (GetStyle() & TVS_FULLROWSELECT) {
        CRect client;
        GetClientRect(&client);
        text.right = client.right;
        return text.PtInRect(point) != FALSE;
    }
    if (!(flags & TVHT_ONITEMLABEL))
        return false;
    // The label must pass two limits: the first column's width and its own first text. With the
    // label at x 20, a text 40 wide and a column width of 50, the text reaches 66 but the column
    // ends the hit at 49, as PtInRect leaves out the right edge.
    CRect cut = text;
    cut.right = std::min<LONG>(cut.right, m_firstColumnWidth);
    std::wstring label = GetItemText(item);
    label = label.substr(0, label.find(L'\t'));
    CDC* dc = const_cast<CCustomTreeChildCtrl*>(this)->GetDC();
    // A fresh DC has the system font, so the tree's font must be selected for the measured width
    // to match the drawn text.
    dc->SelectObject(static_cast<HGDIOBJ>(GetFont()));
    CRect first = text;
    first.right = first.left + dc->GetTextExtent(label).cx + 6;
    const_cast<CCustomTreeChildCtrl*>(this)->ReleaseDC(dc);
    return cut.PtInRect(point) && first.PtInRect(point);
}

void CCustomTreeChildCtrl::Press(UINT, CPoint point, bool)
{
    if (!IsOnItem(point)) {
        SetFocus();
        return;
    }
    // The caret moves first, so the tree's own handling of the press, run by Default, finds the
    // item already selected. Default passes on the message being handled, so Press belongs inside
    // a mouse handler.
    Select(HitTest(point), TVGN_CARET);
    Default();
}

void CCustomTreeChildCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    Press(flags, point, false);
}

void CCustomTreeChildCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    Press(flags, point, true);
}

void CCustomTreeChildCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (IsOnItem(point))
        CToolTipTreeCtrl::OnMouseMove(flags, point);
}

void CCustomTreeChildCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // This only marks the window; the painting comes later and shows the state after the key.
    Invalidate(TRUE);
    CToolTipTreeCtrl::OnKeyDown(key, repeat, flags);
}

void CCustomTreeChildCtrl::OnTimer(UINT_PTR) {}

BOOL CCustomTreeChildCtrl::OnEraseBkgnd(CDC*)
{
    // Reports the background as done, since OnPaint covers the whole client area and erasing first
    // would flicker.
    return TRUE;
}

void CCustomTreeChildCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The tree control draws into the DC passed in wParam instead of beginning a paint of its own.
    PaintOffscreen(dc, client, 0, [&](CDC& memory) {
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
    });
}
