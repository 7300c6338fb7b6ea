#include "CMyTreeCtrl.h"

BEGIN_MESSAGE_MAP(CMyTreeCtrl, CTreeCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, &CMyTreeCtrl::OnClick)
END_MESSAGE_MAP()

void CMyTreeCtrl::CheckDescendants(HTREEITEM item, BOOL check)
{
    for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
        SetCheck(child, check);
        CheckDescendants(child, check);
    }
}

// The click comes before the tree toggles the clicked box, so the descendants take the state
// the item is about to take. The box is where the tree's own hit test puts it, item images or
// not.
void CMyTreeCtrl::OnClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    if (item == nullptr || !(flags & TVHT_ONITEMSTATEICON))
        return;
    CheckDescendants(item, GetCheck(item) ? FALSE : TRUE);
    Select(item, TVGN_CARET);
}
