#pragma once
// Presses, drags and releases the left button on a window as the mouse would.

#include "ui/CWnd.h"
#include "ui/window_ops.h"

#include <initializer_list>

namespace recordtest {

inline POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Press at the first point, move through the others, release at the last.
inline void Drag(CWnd& window, std::initializer_list<POINT> points)
{
    const POINT* p = points.begin();
    window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p->x, p->y));
    for (const POINT& q : points)
        window.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(q.x, q.y));
    const POINT& last = *(points.end() - 1);
    window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
}

}  // namespace recordtest
