/*
 * Lets a page shift its children by the difference between two client sizes, measured in the
 * parent's coordinates.
 */
#include "PageLayout.h"

#include "ui/window_ops.h"


CSize TakeLayoutChange(CRect& layout, UINT type, int cx, int cy)
{
    if (layout.IsRectEmpty() || type == SIZE_MINIMIZED || cx <= 0 || cy <= 0)
        return CSize(0, 0);
    // Negative when the page shrinks: from 900 by 600 to 880 by 650 gives (-20, 50).
    const CSize change(cx - layout.Width(), cy - layout.Height());
    layout = CRect(0, 0, cx, cy);
    return change;
}

CRect ChildRectInParent(const CWnd& parent, const CWnd& child)
{
    CRect rect;
    child.GetWindowRect(&rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::MapWindowPoints(nullptr, parent.GetSafeHwnd(), corners, 2);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}
