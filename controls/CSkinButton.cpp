/*
 * Draws a push button from a strip of three pictures and cuts its window to the outline of what it
 * has drawn. The mouse and Space handlers set m_hover and m_pressed and repaint at once; OnPaint
 * picks the picture from those flags, the focus and the enabled state, and installs a new window
 * region before copying to the screen. InShape reads that region back on mouse moves, so hovering
 * depends on the last painting. Until SetBitmap or LoadBitmapFile has succeeded, painting is left
 * to the system.
 */
#include "CSkinButton.h"

#include "gdi/dc.h"
#include "gdi/regions.h"
#include "gdi/text.h"
#include "ui/paint.h"

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

CSkinButton::CSkinButton() : m_textColor(::GetSysColor(COLOR_BTNTEXT)) {}

CSkinButton::~CSkinButton() { ReleaseFace(); }

// A loaded strip is deleted, while a borrowed one is only detached and stays with its owner.
// m_hasFace is left stale here, so both callers set it straight afterwards.
void CSkinButton::ReleaseFace()
{
    if (m_ownsFace)
        m_face.DeleteObject();
    else
        m_face.Detach();
    m_ownsFace = FALSE;
}

BOOL CSkinButton::SetBitmap(HBITMAP strip)
{
    ReleaseFace();
    m_hasFace = strip != nullptr && m_face.Attach(strip);
    if (!m_hasFace)
        return FALSE;
    BITMAP info{};
    m_face.GetBitmap(&info);
    // A third of the strip is one picture. Without a window there is nothing to resize, so a strip
    // set before creation leaves the size to the creator.
    if (m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, info.bmWidth / 3, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}

BOOL CSkinButton::LoadBitmapFile(const wchar_t* path)
{
    ReleaseFace();
    m_hasFace = m_face.LoadImage(path, 0x000000);
    m_ownsFace = m_hasFace;
    return m_hasFace;
}

BOOL CSkinButton::EnableButton(BOOL enable)
{
    // A change of state already repaints through OnEnable. The second repaint covers a call that
    // changes nothing, for which Windows sends no WM_ENABLE.
    EnableWindow(enable);
    RepaintNow();
    return TRUE;
}

void CSkinButton::SetRoundRegion()
{
    // The system owns the region from here on. It holds until the next painting with a strip,
    // which replaces it.
    SetWindowRgn(::CreateRoundRectRgn(0, 0, 50, 50, 50, 50), TRUE);
}

void CSkinButton::RepaintNow()
{
    Invalidate(TRUE);
    UpdateWindow();
}

bool CSkinButton::InShape(CPoint point) const
{
    // GetWindowRgn copies into an existing region, hence the empty one. A window without a region
    // yields ERROR, and the point then counts as outside.
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    const bool has_shape = ::GetWindowRgn(m_hWnd, shape) != ERROR;
    // Client and window coordinates are the same for this frameless button.
    const bool inside = has_shape && ::PtInRegion(shape, point.x, point.y);
    ::DeleteObject(shape);
    return inside;
}

void CSkinButton::OnPaint()
{
    if (!m_hasFace) {
        Default();
        return;
    }
    PAINTSTRUCT paint{};
    HDC screen_dc = ::BeginPaint(m_hWnd, &paint);
    if (screen_dc == nullptr) {
        ::EndPaint(m_hWnd, &paint);
        return;
    }
    m_focused = ::GetFocus() == m_hWnd;
    m_enabled = IsWindowEnabled();
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    HDC memory = ::CreateCompatibleDC(screen_dc);
    HBITMAP composed = ::CreateCompatibleBitmap(screen_dc, client.right, client.bottom);
    HGDIOBJ old = ::SelectObject(memory, composed);

    // Disabled wins over the pointer, and the pointer over the focus. A press dragged off the
    // shape clears m_hover, so the focus alone then chooses between 2 and 0.
    int picture = 0;
    if (!m_enabled)
        picture = 2;
    else if (m_hover)
        picture = m_pressed ? 2 : 1;
    else
        picture = m_focused ? 2 : 0;
    m_shown = picture;
    static constexpr COLORREF kFrames[] = {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0)};
    CDC* memory_dc = CDC::FromHandle(memory);
    HBRUSH frame = ::CreateSolidBrush(kFrames[picture]);
    memory_dc->FrameRect(&client, frame);
    ::DeleteObject(frame);
    BITMAP info{};
    m_face.GetBitmap(&info);
    // Multiplying before dividing leaves no gap when the width is not a multiple of three: 100
    // pixels give 0-33, 33-66 and 66-100.
    const int left = info.bmWidth * picture / 3;
    const int right = info.bmWidth * (picture + 1) / 3;
    const RECT part{left, 0, right, info.bmHeight};
    m_face.DrawAt(memory_dc, 0, 0, &part);

    // The shape follows the picture shown: everything that is not magenta.
    CMyBitmap shown;
    shown.Attach(composed);
    HRGN shape = shown.CreateRegion(kMagenta);
    // Detached so that `shown` does not take the bitmap with it; it is still copied and deleted
    // below.
    shown.Detach();
    // The window shows nothing outside its shape, so the copy is clipped to it. No redraw: this
    // is the painting, and asking for another from inside it would paint for ever.
    if (shape != nullptr)
        ::SetWindowRgn(m_hWnd, shape, FALSE);
    ::BitBlt(screen_dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);

    // The caption goes to the screen after the shape is cut, so its pixels have no part in the
    // region.
    const std::wstring caption = GetWindowText();
    if (!caption.empty()) {
        CWnd* parent = GetParent();
        HFONT font = parent != nullptr ? parent->GetFont() : nullptr;
        HGDIOBJ old_font = font != nullptr ? ::SelectObject(screen_dc, font) : nullptr;
        const int old_mode = ::SetBkMode(screen_dc, TRANSPARENT);
        ::SetTextColor(screen_dc, m_enabled ? m_textColor : RGB(100, 100, 100));
        RECT text = client;
        ::DrawTextW(screen_dc, caption.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SetBkMode(screen_dc, old_mode);
        if (old_font != nullptr)
            ::SelectObject(screen_dc, old_font);
    }
    ::SelectObject(memory, old);
    ::DeleteObject(composed);
    ::DeleteDC(memory);
    ::EndPaint(m_hWnd, &paint);
}

void CSkinButton::OnMouseMove(UINT, CPoint point)
{
    const bool inside = InShape(point);
    if (inside && !m_hover) {
        m_hover = TRUE;
        RepaintNow();
        // With the capture the button still gets moves outside its shape, which is how it notices
        // the pointer leaving.
        SetCapture();
    } else if (!inside && m_hover) {
        m_hover = FALSE;
        RepaintNow();
        // During a press the capture stays, so that the button-up arrives here even from outside.
        if (!m_pressed)
            ::ReleaseCapture();
    }
}

void CSkinButton::OnLButtonDown(UINT, CPoint)
{
    m_pressed = TRUE;
    m_hover = TRUE;
    RepaintNow();
}

void CSkinButton::OnLButtonUp(UINT, CPoint)
{
    ::ReleaseCapture();
    m_pressed = FALSE;
    // Cleared even with the pointer still on the button; the next move inside sets it again and
    // retakes the capture.
    m_hover = FALSE;
    RepaintNow();
}

void CSkinButton::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_SPACE)
        OnLButtonDown(0, CPoint(0, 0));
    else
        CButton::OnKeyDown(key, repeat, flags);
}

void CSkinButton::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_SPACE)
        OnLButtonUp(0, CPoint(0, 0));
    else
        CButton::OnKeyUp(key, repeat, flags);
}

void CSkinButton::OnEnable(BOOL enable)
{
    CButton::OnEnable(enable);
    // OnPaint asks IsWindowEnabled, which reads WS_DISABLED, so the style must be right before the
    // repaint.
    ModifyStyle(enable ? WS_DISABLED : 0, enable ? 0 : WS_DISABLED);
    RepaintNow();
}
