/*
 * Paints a text label in two passes: the erase handler lays the background, then the paint handler
 * draws the text over it in transparent mode. The setters store their value and, once a window
 * exists, invalidate it. Drawing happens in the two handlers, so a value set before the window is
 * created shows at its first paint.
 */
#include "CTsStaticText.h"

#include "gdi/dc.h"
#include "ui/paint.h"

BEGIN_MESSAGE_MAP(CTsStaticText, CTsStaticBasic)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CTsStaticText::SetText(const std::wstring& text, UINT format)
{
    m_text = text;
    if (format != 0)
        m_format = format | DT_NOPREFIX;
    if (IsValidWindow(this))
        InvalidateRect(nullptr, FALSE);
}

void CTsStaticText::SetTextColor(COLORREF colour)
{
    if (colour == m_textColour)
        return;
    m_textColour = colour;
    if (IsValidWindow(this))
        InvalidateRect(nullptr, TRUE);
}

BOOL CTsStaticText::OnEraseBkgnd(CDC* dc)
{
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    if (m_parentBackground.GetBitmap() != nullptr) {
        CWnd* owner = m_bkOwner != nullptr ? m_bkOwner : GetParent();
        // The background is aligned to the owner's client area, so the label's corner goes to
        // screen coordinates and back: a label at (30, 50) of its owner passes (30, 50).
        POINT origin{client.left, client.top};
        ClientToScreen(&origin);
        if (owner != nullptr)
            owner->ScreenToClient(&origin);
        m_parentBackground.Draw(dc, client, origin.x, origin.y);
    } else if (m_picture.GetBitmap() != nullptr) {
        m_picture.Draw(dc, client, 0, 0);
    } else {
        HBRUSH brush = ::CreateSolidBrush(m_bkColour);
        ::FillRect(dc->GetSafeHdc(), &client, brush);
        ::DeleteObject(brush);
    }
    return CTsStaticBasic::OnEraseBkgnd(dc);
}

void CTsStaticText::OnPaint()
{
    // Begin and end run even for an empty text: the update region has to be validated, or WM_PAINT
    // would keep coming.
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
    if (dc != nullptr && !m_text.empty()) {
        RECT client{0, 0, 0, 0};
        GetClientRect(&client);
        const int old_mode = ::SetBkMode(dc, TRANSPARENT);
        HFONT font = GetFont();
        HGDIOBJ old_font = font != nullptr ? ::SelectObject(dc, font) : nullptr;
        const COLORREF old_colour = ::SetTextColor(dc, m_textColour);
        ::DrawTextW(dc, m_text.c_str(), -1, &client, m_format);
        ::SetTextColor(dc, old_colour);
        if (old_font != nullptr)
            ::SelectObject(dc, old_font);
        ::SetBkMode(dc, old_mode);
    }
    ::EndPaint(GetSafeHwnd(), &paint);
}
