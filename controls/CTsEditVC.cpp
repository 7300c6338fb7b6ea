/*
 * Centres a line of text by shrinking the edit's client area around it. The WM_NCCALCSIZE handler
 * measures the font and records the strips left above and below, which the frame painting then
 * fills with the window colour. OnGetDlgCode forces that layout for as long as the top strip has
 * no area.
 */
#include "CTsEditVC.h"

#include "gdi/dc.h"
#include "gdi/text.h"
#include "ui/paint.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CTsEditVC, CEdit)
    ON_MESSAGE(WM_NCCALCSIZE, &CTsEditVC::OnNcCalcSize)
    ON_WM_NCPAINT()
    ON_WM_GETDLGCODE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CTsEditVC::SetBorderColor(COLORREF colour)
{
    m_borderColor = colour;
    Invalidate(TRUE);
}

LRESULT CTsEditVC::OnNcCalcSize(WPARAM, LPARAM params)
{
    if (params == 0)
        return 0;
    RECT text{0, 0, 0, 0};
    CDC* dc = GetDC();
    if (dc != nullptr) {
        HFONT font = GetFont();
        // Without the control's own font selected, the height would be that of the DC's default
        // font.
        HGDIOBJ old = font != nullptr ? ::SelectObject(dc->GetSafeHdc(), font) : nullptr;
        ::DrawTextW(dc->GetSafeHdc(), L"Ky", -1, &text, DT_CALCRECT);
        if (old != nullptr)
            ::SelectObject(dc->GetSafeHdc(), old);
        ReleaseDC(dc);
    }
    const int t = text.bottom - text.top;
    RECT window{0, 0, 0, 0};
    RECT client{0, 0, 0, 0};
    GetWindowRect(&window);
    GetClientRect(&client);
    const int client_height = client.bottom - client.top;
    const int window_height = window.bottom - window.top;
    // A font taller than the client area leaves the text at the top instead of above it.
    const int v = std::max(0, (client_height - t) / 2);
    // Half the difference, so opposite sides of the frame are taken as equally thick.
    const int b = (window_height - client_height) / 2;
    const int h = ((window.right - window.left) - (client.right - client.left)) / 2;
    const RECT zero{0, 0, window.right - window.left, window_height};
    // With no frame, a window 30 high and text 16 high, v is 7: the strips are y 0 to 7 and 23 to
    // 30, and the client keeps the 16 between.
    m_rectTopStrip = RECT{zero.left + h, zero.top + b, zero.right - h, zero.bottom - (v + b + t)};
    m_rectBottomStrip = RECT{zero.left + h, zero.top + v + b + t, zero.right - h, zero.bottom - b};
    RECT& proposed = reinterpret_cast<NCCALCSIZE_PARAMS*>(params)->rgrc[0];
    proposed.top += v;
    proposed.bottom -= v;
    proposed.left += h + 2;
    proposed.right -= h + 2;
    return 0;
}

void CTsEditVC::OnNcPaint()
{
    // The standard frame goes first, since the strips are painted over it.
    Default();
    HDC dc = ::GetWindowDC(GetSafeHwnd());
    if (dc == nullptr)
        return;
    HBRUSH brush = ::GetSysColorBrush(COLOR_WINDOW);
    ::FillRect(dc, &m_rectBottomStrip, brush);
    ::FillRect(dc, &m_rectTopStrip, brush);
    ::ReleaseDC(GetSafeHwnd(), dc);
}

UINT CTsEditVC::OnGetDlgCode()
{
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE although neither size nor position
    // changes.
    if (m_rectTopStrip.right <= m_rectTopStrip.left || m_rectTopStrip.bottom <= m_rectTopStrip.top)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    return static_cast<UINT>(Default());
}

void CTsEditVC::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
    if (dc != nullptr) {
        RECT frame{0, 0, 0, 0};
        GetWindowRect(&frame);
        ScreenToClient(&frame);
        HBRUSH border = ::CreateSolidBrush(m_borderColor);
        CDC::FromHandle(dc)->FrameRect(&frame, border);
        ::DeleteObject(border);
        RECT client{0, 0, 0, 0};
        GetClientRect(&client);
        ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
    }
    ::EndPaint(GetSafeHwnd(), &paint);
    // The edit's own text comes after the fill.
    Default();
}
