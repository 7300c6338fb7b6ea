/*
 * Shows a text balloon in a popup window cut to the shape of its body and tail. ShowBalloon stores
 * the content and computes m_geometry, then creates the window; OnCreate and the painting both
 * read that geometry, so it has to be complete before CreateEx. A new show destroys the previous
 * window and makes another. The timer and mouse clicks all end in Close.
 */
#include "CBalloonTipW.h"

#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "RegionPaint.h"

#include "gdi/regions.h"
#include "platform/windows/screens.h"
#include "ui/CRect.h"
#include "ui/paint.h"

namespace {

// A COLORREF holds blue in its high byte: this is red 0xFF, green 0xFB, blue 0xEF.
constexpr COLORREF kBody = 0xEFFBFF;
constexpr COLORREF kFrame = 0x5F5F5F;

} // namespace

BEGIN_MESSAGE_MAP(CBalloonTipW, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CBalloonTipW::CBalloonTipW() = default;

CBalloonTipW::~CBalloonTipW()
{
    // The balloon goes before its owner, because destroying an owner window also destroys the
    // windows it owns.
    if (IsValidWindow(this))
        DestroyWindow();
    if (IsValidWindow(&m_owner))
        m_owner.DestroyWindow();
}

int CBalloonTipW::IconWidth(HBITMAP icon)
{
    BITMAP info{};
    // A null handle, or one that is no bitmap, counts as width 0, which the layout takes as no
    // icon.
    if (icon == nullptr || ::GetObjectW(icon, sizeof(info), &info) == 0)
        return 0;
    return info.bmWidth;
}

bool CBalloonTipW::EnsureOwner()
{
    if (IsValidWindow(&m_owner))
        return true;
    // A popup of no size that is not made visible; once created it serves later balloons too.
    return m_owner.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr) != FALSE;
}

void CBalloonTipW::LayoutBalloon(int cx, int cy, int x, int y, HBITMAP icon)
{
    // An empty target means that the balloon points at x, y instead of a control.
    m_geometry = ::IsRectEmpty(&m_target) ? LayoutBalloonFree(cx, cy, POINT{x, y}, m_margins, IconWidth(icon))
                                          : LayoutBalloonAtControlFree(cx, cy, m_target, m_margins, IconWidth(icon));
}

void CBalloonTipW::LayoutBalloonOnMonitor(int cx, int cy, int x, int y, HBITMAP icon)
{
    // The scope operator is needed: the member of the same name would hide the free function.
    m_geometry = ::IsRectEmpty(&m_target)
                     ? ::LayoutBalloonOnMonitor(cx, cy, POINT{x, y}, m_monitor, m_margins, IconWidth(icon))
                     : LayoutBalloonAtControlOnMonitor(cx, cy, m_target, m_monitor, m_margins, IconWidth(icon));
}

void CBalloonTipW::ShowBalloon(POINT anchor, int cx, int cy, const std::wstring& text, HFONT font, HBITMAP icon,
                               UINT timeout_ms)
{
    MONITORINFO info{sizeof(MONITORINFO), {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    // Gives null for an anchor off all monitors; the primary screen's size, from the origin, then
    // stands in.
    HMONITOR monitor = ::MonitorFromPoint(anchor, MONITOR_DEFAULTTONULL);
    if (monitor != nullptr && ::GetMonitorInfoA(monitor, &info))
        m_monitor = MonitorArea{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right - info.rcMonitor.left,
                                info.rcMonitor.bottom - info.rcMonitor.top};
    else
        m_monitor = MonitorArea{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    m_text = text;
    // Font and icon are kept as bare handles and read again at each paint, so they must outlive
    // the shown balloon; this class does not delete them.
    m_font = font;
    m_icon = icon;
    if (m_monitor.width > 0 && m_monitor.height > 0)
        LayoutBalloonOnMonitor(cx, cy, anchor.x, anchor.y, icon);
    else
        LayoutBalloon(cx, cy, anchor.x, anchor.y, icon);
    // A window still up has the region of the earlier geometry, so it is replaced rather than
    // moved.
    if (IsValidWindow(this))
        DestroyWindow();
    if (!EnsureOwner())
        return;
    const RECT& w = m_geometry.window;
    // A tool window that floats over the others: no window the window manager frames or lists.
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, L"", WS_POPUP, w.left, w.top, w.right - w.left, w.bottom - w.top,
                  m_owner.GetSafeHwnd(), nullptr))
        return;
    SetTimer(kCloseTimer, timeout_ms);
    ::SetWindowPos(GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void CBalloonTipW::HideBalloon()
{
    if (!IsValidWindow(this))
        return;
    ShowWindow(SW_HIDE);
    KillTimer(kCloseTimer);
    DestroyWindow();
}

void CBalloonTipW::Close()
{
    KillTimer(kCloseTimer);
    DestroyWindow();
}

int CBalloonTipW::OnCreate(LPCREATESTRUCTW create)
{
    // Returning -1 from here makes the creation fail, and ShowBalloon then leaves without starting
    // the timer.
    if (CWnd::OnCreate(create) == -1)
        return -1;
    const RECT& b = m_geometry.body;
    HRGN body = ::CreateRoundRectRgn(b.left, b.top, b.right, b.bottom, m_geometry.corner, m_geometry.corner);
    HRGN tail = CreateTriangleRgn(m_geometry.tail);
    // The tail must be part of the window's region, or it would be clipped away when painted.
    const bool combined = body != nullptr && tail != nullptr && ::CombineRgn(body, body, tail, RGN_OR) != ERROR;
    if (tail != nullptr)
        ::DeleteObject(tail);
    if (!combined) {
        if (body != nullptr)
            ::DeleteObject(body);
        return -1;
    }
    // From here the system owns the region, so it is not deleted as the tail is.
    SetWindowRgn(body, TRUE);
    return 0;
}

void CBalloonTipW::DrawBalloon(CDC* dc)
{
    const RECT& b = m_geometry.body;
    // Built anew for the paint, since the region given to the window is no longer ours to use. The
    // corner value is the full width of the rounding ellipse, so 20 rounds with a radius of 10.
    HRGN shape = ::CreateRoundRectRgn(b.left, b.top, b.right, b.bottom, m_geometry.corner, m_geometry.corner);
    HRGN tail = CreateTriangleRgn(m_geometry.tail);
    if (shape == nullptr || tail == nullptr || ::CombineRgn(shape, shape, tail, RGN_OR) == ERROR) {
        if (shape != nullptr)
            ::DeleteObject(shape);
        if (tail != nullptr)
            ::DeleteObject(tail);
        return;
    }
    const RECT& w = m_geometry.window;
    const RECT bounds{0, 0, w.right - w.left, w.bottom - w.top};
    // Filled before it is framed, so that the fill does not cover the outline.
    FillRegion(dc->GetSafeHdc(), shape, bounds, kBody);
    FrameRegion(dc->GetSafeHdc(), shape, bounds, kFrame);
    ::DeleteObject(tail);
    ::DeleteObject(shape);
}

void CBalloonTipW::DrawContent(CDC* dc)
{
    HDC hdc = dc->GetSafeHdc();
    if (m_icon != nullptr) {
        HDC memory = ::CreateCompatibleDC(hdc);
        BITMAP info{};
        if (memory != nullptr && ::GetObjectW(m_icon, sizeof(info), &info) != 0) {
            // The old bitmap is selected back before the memory DC is deleted, which leaves the
            // icon free for the next paint.
            HGDIOBJ old = ::SelectObject(memory, m_icon);
            ::BitBlt(hdc, m_margins.horizontal, m_geometry.text.top, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
            ::SelectObject(memory, old);
        }
        if (memory != nullptr)
            ::DeleteDC(memory);
    }
    // Keeps the body's colour visible behind the letters.
    const int old_mode = ::SetBkMode(hdc, TRANSPARENT);
    const COLORREF old_colour = ::SetTextColor(hdc, 0);
    // Without a font the text is drawn in the one the DC already has.
    HGDIOBJ old_font = m_font != nullptr ? ::SelectObject(hdc, m_font) : nullptr;
    RECT rect = m_geometry.text;
    ::DrawTextW(hdc, m_text.c_str(), -1, &rect, DT_NOPREFIX | DT_WORDBREAK);
    if (old_font != nullptr)
        ::SelectObject(hdc, old_font);
    ::SetTextColor(hdc, old_colour);
    ::SetBkMode(hdc, old_mode);
}

void CBalloonTipW::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC hdc = ::BeginPaint(GetSafeHwnd(), &paint);
    if (hdc != nullptr) {
        CDC* dc = CDC::FromHandle(hdc);
        // The body is painted first, as its fill would cover the icon and text.
        DrawBalloon(dc);
        DrawContent(dc);
    }
    ::EndPaint(GetSafeHwnd(), &paint);
}

void CBalloonTipW::OnTimer(UINT_PTR)
{
    // The id is not checked: kCloseTimer is the one timer set here.
    Close();
}

void CBalloonTipW::OnLButtonDown(UINT, CPoint)
{
    Close();
}

void CBalloonTipW::OnRButtonDown(UINT, CPoint)
{
    Close();
}
