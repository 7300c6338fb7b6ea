/*
 * Draws header titles read from the control itself over gradient bands, with another start colour
 * for the column under the pointer while m_pressed is 1. The two mouse handlers set and clear that
 * flag before the base handling, and OnPaint reads the pointer position afresh each time.
 */
#include "CHeaderCtrlEx.h"

#include "HeaderGradient.h"

#include "ui/CPaintDC.h"

#include <vector>

BEGIN_MESSAGE_MAP(CHeaderCtrlEx, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CHeaderCtrlEx::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor);
    dc.SelectObject(static_cast<HGDIOBJ>(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))));
    dc.SetBkMode(TRANSPARENT);
    const int count = GetItemCount();
    if (count == 0) {
        // Nothing to title: the whole header is one band.
        FillGradientRows(dc, client, m_bkColor, m_gradientStep);
        return;
    }
    CPoint pointer;
    GetCursorPos(&pointer);
    // GetItemRect gives client coordinates, so the pointer is converted before PtInRect compares
    // them.
    ScreenToClient(&pointer);
    CRect item;
    for (int i = 0; i < count; ++i) {
        GetItemRect(i, &item);
        const CRect band = HeaderBand(item, i);
        const COLORREF start = m_pressed == 1 && item.PtInRect(pointer) ? m_pressedColor : m_bkColor;
        FillGradientRows(dc, band, start, m_gradientStep);

        std::vector<wchar_t> text(256, L'\0');
        HDITEMW info{};
        info.mask = HDI_TEXT | HDI_FORMAT;
        info.pszText = text.data();
        info.cchTextMax = static_cast<int>(text.size());
        GetItem(i, &info);
        CRect place = item;
        // Holds for left-justified and unknown formats; the other cases replace it.
        UINT format = DT_LEFT;
        switch (info.fmt & HDF_JUSTIFYMASK) {
        case HDF_LEFT: place.left += 3; break;
        case HDF_RIGHT:
            place.right -= 3;
            format = DT_RIGHT;
            break;
        case HDF_CENTER: format = DT_CENTER | DT_VCENTER; break;
        default: break;
        }
        place.top += 2;
        DrawHeaderTitle(dc, text.data(), item, place, format);
    }
    CRect filler(item.right, item.top, client.right, item.bottom);
    if (filler.right > filler.left)
        FillGradientRows(dc, filler, m_bkColor, m_gradientStep);
}

void CHeaderCtrlEx::OnLButtonDown(UINT flags, CPoint point)
{
    m_pressed = 1;
    // The flag is set first so that a repaint begun by the base handler already sees the press.
    CHeaderCtrl::OnLButtonDown(flags, point);
}

void CHeaderCtrlEx::OnLButtonUp(UINT flags, CPoint point)
{
    m_pressed = 0;
    CHeaderCtrl::OnLButtonUp(flags, point);
    // With the flag back to 0, this repaint returns the pressed column to m_bkColor.
    Invalidate(FALSE);
}
