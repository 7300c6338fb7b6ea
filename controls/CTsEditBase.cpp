/*
 * Paints an edit's frame as a flat line in the chosen colour. The width is settled once, when the
 * window is subclassed, and each WM_NCPAINT paints with it.
 */
#include "CTsEditBase.h"

#include "gdi/dc.h"
#include "ui/paint.h"

BEGIN_MESSAGE_MAP(CTsEditBase, CEdit)
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

void CTsEditBase::PreSubclassWindow()
{
    // Read before ModifyStyleEx clears the very bits the width is judged by.
    const DWORD ex_style = GetExStyle();
    m_borderWidth = (ex_style & (WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME)) != 0 ? 2 : 1;
    // The edit keeps a non-client edge exactly as wide as the border painted over it.
    ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME,
                  m_borderWidth == 2 ? WS_EX_CLIENTEDGE : WS_EX_STATICEDGE, SWP_FRAMECHANGED);
    CEdit::PreSubclassWindow();
}

void CTsEditBase::OnNcPaint()
{
    HDC dc = ::GetWindowDC(GetSafeHwnd());
    if (dc == nullptr)
        return;
    RECT window{0, 0, 0, 0};
    GetWindowRect(&window);
    const int w = m_borderWidth;
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    HBRUSH brush = ::CreateSolidBrush(m_borderColour);
    // Only the frame is covered: in a 100 by 20 window with w 2, the bottom band runs from y 18 to
    // 20.
    const RECT bands[4] = {{0, 0, width, w}, {0, height - w, width, height}, {0, 0, w, height}, {width - w, 0, width, height}};
    for (const RECT& band : bands)
        ::FillRect(dc, &band, brush);
    ::DeleteObject(brush);
    ::ReleaseDC(GetSafeHwnd(), dc);
}
