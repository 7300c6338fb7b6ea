/*
 * Makes a static control behave as a link. PreSubclassWindow settles address, text, fonts, size,
 * cursor and tooltip in that order, because the later steps use the earlier ones. A mouse move
 * starts the hover state and a polling timer ends it, while CtlColor picks the colours from the
 * current state at each paint. Mouse clicks and keys both end in OnClicked, which opens the
 * address, marks the link visited and may tell the parent.
 */
#include "CTsHyperLink.h"

#include "FocusFrame.h"
#include "gdi/dc.h"
#include "platform/windows/registered_messages.h"
#include "ui/cursors.h"
#include "ui/keyboard_cues.h"
#include "ui/shell.h"

// The system hands out the number at run time, the same for each registration of this string in a
// session, so it cannot serve as a case label.
const UINT WM_TSHYPERLINK_CLICKED = ::RegisterWindowMessageW(L"WM_TSHYPERLINK_CLICKED");

BEGIN_MESSAGE_MAP(CTsHyperLink, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, &CTsHyperLink::OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_GETDLGCODE, &CTsHyperLink::OnGetDlgCode)
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CTsHyperLink::CTsHyperLink() = default;

CTsHyperLink::~CTsHyperLink()
{
    if (m_linkCursor != nullptr)
        ::DestroyCursor(m_linkCursor);
    if (m_backgroundBrush != nullptr)
        ::DeleteObject(m_backgroundBrush);
}

void CTsHyperLink::SetURL(const std::wstring& url)
{
    m_url = url;
    // Before the window exists only the string is kept; PreSubclassWindow puts it to use later.
    if (m_hWnd == nullptr)
        return;
    PositionWindow();
    if (IsValidWindow(&m_tooltip))
        m_tooltip.UpdateTipText(m_url.c_str(), this, 1);
}

void CTsHyperLink::SetLinkText(const std::wstring& text)
{
    if (text.empty() || m_hWnd == nullptr)
        return;
    // The text is drawn with a transparent background, so the old words are erased and repainted
    // away before the new ones are set and measured.
    SetWindowText(L"");
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    SetWindowText(text.c_str());
    PositionWindow();
}

void CTsHyperLink::SetBackgroundColor(COLORREF colour)
{
    m_backgroundColor = colour;
    // The control owns this brush, so the previous one is freed before it is replaced. No repaint
    // is requested here.
    if (m_backgroundBrush != nullptr)
        ::DeleteObject(m_backgroundBrush);
    m_backgroundBrush = ::CreateSolidBrush(colour);
}

INT_PTR CTsHyperLink::OpenURL(const std::wstring& url, int show, BOOL newWindow)
{
    if (url.empty())
        return 36;
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, newWindow ? L"new" : L"open", url.c_str(), nullptr, nullptr, show));
    // There is no registry here to name another browser for web documents, so the desktop
    // opener's answer stands.
    return result;
}

COLORREF CTsHyperLink::CurrentTextColor() const
{
    // Hover wins over visited: a visited link under the pointer still shows the hover colour.
    if (m_overControl)
        return m_hoverColor;
    return m_visited ? m_visitedColor : m_linkColor;
}

void CTsHyperLink::PreSubclassWindow()
{
    // Without SS_NOTIFY a static sends no STN_CLICKED and lets mouse messages pass through to its
    // parent.
    ModifyStyle(0, SS_NOTIFY);
    const std::wstring text = GetWindowText();
    // Address and text stand in for each other: a missing address is taken from the text, and
    // missing text from the address.
    if (m_url.empty())
        m_url = text;
    if (text.empty())
        SetLinkText(m_url);

    HFONT font = GetFont();
    const bool had_font = font != nullptr;
    if (font == nullptr)
        font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW logfont{};
    if (font != nullptr && ::GetObjectW(font, sizeof(logfont), &logfont) != 0) {
        m_plainFont.CreateFontIndirect(&logfont);
        // Both fonts come from the same description, so switching between them changes nothing but
        // the underline.
        logfont.lfUnderline = TRUE;
        m_underlineFont.CreateFontIndirect(&logfont);
    }
    // A control without a font of its own would paint in another font than the one its size
    // is measured with.
    if (!had_font && m_plainFont.GetSafeHandle() != nullptr)
        SetFont(&m_plainFont, FALSE);

    PositionWindow();
    m_linkCursor = ::LoadCursorW(nullptr, IDC_HAND);
    ApplyUnderline();

    if (m_tooltipOn) {
        m_tooltip.Create(this);
        RECT client{0, 0, 0, 0};
        GetClientRect(&client);
        // Tool id 1 is the one SetURL uses to update the tip. The rectangle is read after
        // PositionWindow, so it matches the fitted size.
        m_tooltip.AddTool(this, m_url.c_str(), &client, 1);
    }
    CStatic::PreSubclassWindow();
}

void CTsHyperLink::ApplyUnderline()
{
    // The value -1 sets no font here; the underline then comes and goes with the hover state.
    if (m_underline == 1)
        SetFont(&m_underlineFont, TRUE);
    else if (m_underline == 0)
        SetFont(&m_plainFont, TRUE);
}

void CTsHyperLink::PositionWindow()
{
    if (!m_adjustToFit || m_hWnd == nullptr)
        return;
    RECT window{0, 0, 0, 0};
    RECT client{0, 0, 0, 0};
    GetWindowRect(&window);
    GetClientRect(&client);
    CWnd* parent = GetParent();
    // SetWindowPos places a child in its parent's client coordinates, not the screen's.
    if (parent != nullptr)
        parent->ScreenToClient(&window);

    const std::wstring text = GetWindowText();
    CDC* dc = GetDC();
    if (dc == nullptr)
        return;
    // Measured in the underlined font, which the text may switch to at any hover.
    HGDIOBJ old = m_underlineFont.GetSafeHandle() != nullptr ? ::SelectObject(dc->GetSafeHdc(), m_underlineFont)
                                                              : nullptr;
    const CSize extent = dc->GetTextExtent(text);
    if (old != nullptr)
        ::SelectObject(dc->GetSafeHdc(), old);
    ReleaseDC(dc);

    // The frame is added to the text: with text 80 wide, a window of 104 and a client of 100, the
    // new width is 84.
    const int width = extent.cx + (window.right - window.left) - (client.right - client.left);
    const int height = extent.cy + (window.bottom - window.top) - (client.bottom - client.top);
    const DWORD style = GetStyle();
    if (style & SS_CENTERIMAGE) {
        // Growth is split so that the middle stays put: a top of 10 and height of 20 growing to 30
        // gives 5 to 35, still centred on 20.
        const int grow = height - (window.bottom - window.top);
        window.top -= grow / 2;
        window.bottom = window.top + height;
    } else {
        window.bottom = window.top + height;
    }
    // The alignment decides which part stays in place: the middle, the right edge or, otherwise,
    // the left edge.
    if ((style & SS_TYPEMASK) == SS_CENTER) {
        const int grow = width - (window.right - window.left);
        window.left -= grow / 2;
        window.right = window.left + width;
    } else if ((style & SS_TYPEMASK) == SS_RIGHT) {
        window.left = window.right - width;
    } else {
        window.right = window.left + width;
    }
    SetWindowPos(nullptr, window.left, window.top, window.right - window.left, window.bottom - window.top,
                 SWP_NOZORDER);
}

BOOL CTsHyperLink::DestroyWindow()
{
    KillTimer(m_timerId);
    return CStatic::DestroyWindow();
}

BOOL CTsHyperLink::PreTranslateMessage(MSG* message)
{
    // The tooltip gets the mouse messages relayed from here.
    if (IsValidWindow(&m_tooltip))
        m_tooltip.RelayEvent(message);
    return CStatic::PreTranslateMessage(message);
}

void CTsHyperLink::OnClicked()
{
    // Dropping hover lets the visited colour show at once; the next mouse move sets it again.
    m_overControl = FALSE;
    // With opening switched off, 33 stands for success, as results above 32 do.
    const INT_PTR result = m_openOnClick ? OpenURL(m_url, SW_SHOW, m_newWindow) : 33;
    m_visited = result > 32;
    if (m_visited)
        Invalidate(TRUE);
    else
        ::MessageBeep(MB_ICONEXCLAMATION);
    // The parent is told whether or not the address could be opened, and the call returns only
    // when it has handled the message.
    CWnd* parent = GetParent();
    if (m_notifyParent && IsValidWindow(parent))
        parent->SendMessage(WM_TSHYPERLINK_CLICKED, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

HBRUSH CTsHyperLink::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(CurrentTextColor());
    dc->SetBkMode(TRANSPARENT);
    if (::GetFocus() == m_hWnd && platform::ui::ShowsFocusCues(m_hWnd)) {
        // The frame goes on the background before the text: the brush handed back would
        // paint over it.
        RECT client{0, 0, 0, 0};
        GetClientRect(&client);
        if (m_backgroundBrush != nullptr)
            ::FillRect(dc->GetSafeHdc(), &client, m_backgroundBrush);
        DrawFocusFrame(dc->GetSafeHdc(), client, CurrentTextColor());
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    if (m_backgroundBrush != nullptr) {
        dc->SetBkColor(m_backgroundColor);
        return m_backgroundBrush;
    }
    // With no colour chosen, the background already painted by OnEraseBkgnd stays visible behind
    // the text.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

LRESULT CTsHyperLink::OnGetDlgCode(WPARAM key, LPARAM)
{
    // Enter is the link's to follow, not the dialog's default button's.
    return DLGC_STATIC | (key == VK_RETURN ? DLGC_WANTMESSAGE : 0);
}

void CTsHyperLink::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_RETURN || key == VK_SPACE)
        OnClicked();
}

void CTsHyperLink::OnSetFocus(CWnd*)
{
    // The focus frame is decided in CtlColor, so gaining or losing the focus needs a repaint.
    Invalidate(TRUE);
}

void CTsHyperLink::OnKillFocus(CWnd*)
{
    Invalidate(TRUE);
}

BOOL CTsHyperLink::OnSetCursor(CWnd*, UINT, UINT)
{
    if (m_linkCursor == nullptr)
        return FALSE;
    ::SetCursor(m_linkCursor);
    return TRUE;
}

void CTsHyperLink::OnMouseMove(UINT flags, CPoint point)
{
    // Font, repaint and timer are set on entry only, not at each move within the link.
    if (!m_overControl) {
        m_overControl = TRUE;
        if (m_underline == -1)
            SetFont(&m_underlineFont, TRUE);
        Invalidate(TRUE);
        // Once the pointer is outside, this window gets no more mouse moves, so the timer has to
        // notice that it left.
        SetTimer(m_timerId, 100);
    }
    CStatic::OnMouseMove(flags, point);
}

void CTsHyperLink::OnTimer(UINT_PTR id)
{
    // Where the pointer is now: the hover timer runs outside any mouse message.
    POINT pointer{0, 0};
    ::GetCursorPos(&pointer);
    ScreenToClient(&pointer);
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    const bool inside = pointer.x >= client.left && pointer.x < client.right && pointer.y >= client.top &&
                        pointer.y < client.bottom;
    if (!inside) {
        m_overControl = FALSE;
        KillTimer(m_timerId);
        // With the value 1 the underline is permanent and outlives the hover.
        if (m_underline != 1)
            SetFont(&m_plainFont, TRUE);
        client.bottom += 10;
        InvalidateRect(&client, TRUE);
    }
    CStatic::OnTimer(id);
}

BOOL CTsHyperLink::OnEraseBkgnd(CDC* dc)
{
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    // The value -1 means that no background was chosen, and the dialog face colour is used.
    const COLORREF colour =
        m_backgroundColor == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_BTNFACE) : m_backgroundColor;
    dc->FillSolidRect(&client, colour);
    return TRUE;
}
