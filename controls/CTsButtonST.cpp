/*
 * Paints a push button in layers: the state's picture cell or a 3D frame, then the caption, then
 * the keyboard marks on top. UpdateDrawState runs first because each layer depends on the state it
 * computes.
 */
#include "CTsButtonST.h"

#include "ButtonState.h"

#include "gdi/dc.h"

namespace {

void Frame3d(HDC dc, RECT rect, bool sunken)
{
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF top_left = sunken ? shadow : light;
    const COLORREF bottom_right = sunken ? light : shadow;
    const auto line = [dc](int l, int t, int r, int b, COLORREF colour) {
        HBRUSH brush = ::CreateSolidBrush(colour);
        const RECT band{l, t, r, b};
        ::FillRect(dc, &band, brush);
        ::DeleteObject(brush);
    };
    // The right and bottom bands take the shared corners. In a 10 x 10 rectangle the top band
    // covers x 0 to 8, and the pixel at (9, 0) belongs to the right band.
    line(rect.left, rect.top, rect.right - 1, rect.top + 1, top_left);
    line(rect.left, rect.top, rect.left + 1, rect.bottom - 1, top_left);
    line(rect.right - 1, rect.top, rect.right, rect.bottom, bottom_right);
    line(rect.left, rect.bottom - 1, rect.right, rect.bottom, bottom_right);
}

} // namespace

BOOL CTsButtonST::SetPictureRow(UINT row)
{
    // m_rows is 1 until SetPicture says otherwise, so a row above 0 can be chosen only after the
    // sheet is set. A refused row leaves the current one.
    if (row >= static_cast<UINT>(m_rows))
        return FALSE;
    if (row != m_pictureRow) {
        m_pictureRow = row;
        if (IsValidWindow(this))
            InvalidateRect(nullptr, FALSE);
    }
    return TRUE;
}

void CTsButtonST::DrawItem(LPDRAWITEMSTRUCT item)
{
    UpdateDrawState(item);
    CDC* dc = CDC::FromHandle(item->hDC);
    const RECT rect = item->rcItem;
    if (m_picture.GetBitmap() != nullptr) {
        m_picture.StretchCell(dc, rect, m_columns, SheetCell(m_drawState, m_columns), m_rows,
                              SheetCell(static_cast<int>(m_pictureRow), m_rows));
    } else {
        const RECT inset{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
        // A flat button has no frame at rest: it is raised under the pointer and sunken when
        // pressed. Others are raised in every state but pressed.
        if (m_flat) {
            if (m_drawState == kDrawHover)
                Frame3d(item->hDC, inset, false);
            else if (m_drawState == kDrawPressed)
                Frame3d(item->hDC, inset, true);
        } else {
            Frame3d(item->hDC, inset, m_drawState == kDrawPressed);
        }
    }
    const RECT room{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    if (!m_caption.empty())
        DrawCaption(item->hDC, room, DT_CENTER | DT_NOPREFIX, false);
    DrawKeyboardMarks(item, RECT{rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3});
}
