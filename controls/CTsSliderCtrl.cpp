#include "CTsSliderCtrl.h"

#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "ui/commctrl.h"
#include "ui/keyboard_cues.h"
#include "ui/paint.h"

#include <string>

namespace {

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof(info), &info) == 0)
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

bool IsNavigationKey(WPARAM key)
{
    return key >= VK_PRIOR && key <= VK_DOWN;
}

} // namespace

BEGIN_MESSAGE_MAP(CTsSliderCtrl, CStatic)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
END_MESSAGE_MAP()

void CTsSliderCtrl::PreSubclassWindow()
{
    ModifyStyle(0, SS_NOTIFY);
    CStatic::PreSubclassWindow();
}

void CTsSliderCtrl::SetBackground(HBITMAP bitmap)
{
    if (bitmap == nullptr)
        return;
    m_channel.Attach(bitmap);
    const SIZE size = BitmapSize(bitmap);
    if (IsValidWindow(this))
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

void CTsSliderCtrl::SetThumbPicture(HBITMAP bitmap, int columns, int rows)
{
    if (bitmap == nullptr || columns < 1 || rows < 1)
        return;
    m_thumb.Attach(bitmap);
    m_thumbColumns = columns;
    m_thumbRows = rows;
    const SIZE size = BitmapSize(bitmap);
    m_model.SetThumbSize(size.cx / columns, size.cy / rows);
}

void CTsSliderCtrl::SetParentBackground(HBITMAP bitmap, CWnd* owner)
{
    m_bkOwner = owner;
    m_parentBackground.Attach(bitmap);
}

RECT CTsSliderCtrl::GetThumbRect() const
{
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    return m_model.ThumbRect(client.right, client.bottom);
}

int CTsSliderCtrl::PositionAt(int x) const
{
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    return m_model.PositionAt(x, client.right);
}

void CTsSliderCtrl::SetPos(int pos)
{
    const RECT old_thumb = GetThumbRect();
    if (!m_model.SetPos(pos))
        return;
    if (IsValidWindow(this)) {
        InvalidateRect(&old_thumb, TRUE);
        const RECT new_thumb = GetThumbRect();
        InvalidateRect(&new_thumb, TRUE);
    }
    m_tipText = std::to_wstring(m_model.Pos());
}

void CTsSliderCtrl::SetRange(int min, int max, BOOL erase)
{
    const RECT old_thumb = GetThumbRect();
    const int old_pos = m_model.Pos();
    if (!m_model.SetRange(min, max))
        return;
    if (m_model.Pos() != old_pos)
        m_tipText = std::to_wstring(m_model.Pos());
    if (IsValidWindow(this)) {
        InvalidateRect(&old_thumb, TRUE);
        Invalidate(erase);
    }
}

void CTsSliderCtrl::EnableWindow(BOOL enable)
{
    if ((IsWindowEnabled() != FALSE) == (enable != FALSE))
        return;
    Invalidate(FALSE);
    CStatic::EnableWindow(enable);
}

void CTsSliderCtrl::Send(UINT code)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(code, static_cast<WPARAM>(GetDlgCtrlID()), m_model.Pos());
}

void CTsSliderCtrl::RefreshTooltip()
{
    if (!IsValidWindow(&m_tooltip)) {
        if (!m_tooltip.Create(this, 0))
            return;
        m_tooltip.SendMessage(TTM_ACTIVATE, TRUE);
    }
    if (m_tooltip.SendMessage(TTM_GETTOOLCOUNT) == 0)
        m_tooltip.AddTool(this, m_tipText);
    else
        m_tooltip.UpdateTipText(m_tipText, this, static_cast<UINT>(-1));
}

void CTsSliderCtrl::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC hdc = ::BeginPaint(GetSafeHwnd(), &paint);
    if (hdc != nullptr) {
        CDC* dc = CDC::FromHandle(hdc);
        RECT client{0, 0, 0, 0};
        GetClientRect(&client);
        if (m_parentBackground.GetBitmap() != nullptr) {
            CWnd* owner = m_bkOwner != nullptr ? m_bkOwner : GetParent();
            POINT origin{0, 0};
            ClientToScreen(&origin);
            if (owner != nullptr)
                owner->ScreenToClient(&origin);
            m_parentBackground.Draw(dc, client, origin.x, origin.y);
        } else if (m_channel.GetBitmap() != nullptr) {
            m_channel.StretchDraw(dc, client, 0, 0);
        } else {
            HBRUSH brush = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
            ::FillRect(hdc, &client, brush);
            ::DeleteObject(brush);
        }
        if (m_thumb.GetBitmap() != nullptr)
            m_thumb.DrawCell(dc, GetThumbRect(), m_thumbColumns, 0, 1, 0);
        if (::GetFocus() == GetSafeHwnd() && platform::ui::ShowsFocusCues(GetSafeHwnd()))
            ::DrawFocusRect(hdc, &client);
    }
    ::EndPaint(GetSafeHwnd(), &paint);
}

void CTsSliderCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    SetCapture();
    const int pos = PositionAt(point.x);
    if (pos != m_model.Pos()) {
        m_changedByClick = true;
        SetPos(pos);
        Send(kPosChanged);
        Send(kClickMoved);
    }
    CStatic::OnLButtonDown(flags, point);
}

void CTsSliderCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (GetCapture() == this) {
        const int pos = PositionAt(point.x);
        if (pos != m_model.Pos()) {
            SetPos(pos);
            Send(kPosChanged);
        }
    }
    RefreshTooltip();
    CStatic::OnMouseMove(flags, point);
}

void CTsSliderCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    if (GetCapture() == this) {
        ::ReleaseCapture();
        m_changedByClick = false;
        Send(kDragEnded);
    }
    m_changedByClick = false;
    CStatic::OnLButtonUp(flags, point);
}

void CTsSliderCtrl::OnSetFocus(CWnd* old_window)
{
    CStatic::OnSetFocus(old_window);
    Invalidate(FALSE);
}

void CTsSliderCtrl::OnKillFocus(CWnd* new_window)
{
    CStatic::OnKillFocus(new_window);
    Invalidate(FALSE);
    if (m_changedByClick) {
        m_changedByClick = false;
        Send(kDragEnded);
    }
}

BOOL CTsSliderCtrl::PreTranslateMessage(MSG* message)
{
    const bool key = message->message == WM_KEYDOWN || message->message == WM_KEYUP;
    const WPARAM code = message->wParam;
    // Page and vertical keys belong to the slider, not to the dialog's navigation.
    if (key && (code == VK_PRIOR || code == VK_NEXT || code == VK_END || code == VK_HOME || code == VK_UP ||
                code == VK_DOWN)) {
        SendMessage(message->message, message->wParam, message->lParam);
        return TRUE;
    }
    return CStatic::PreTranslateMessage(message);
}

void CTsSliderCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const int step = m_model.Reversed() ? -1 : 1;
    const int pos = m_model.Pos();
    bool handled = true;
    switch (key) {
    case VK_PRIOR: SetPos(pos - step * m_model.PageSize()); break;
    case VK_NEXT: SetPos(pos + step * m_model.PageSize()); break;
    case VK_HOME: SetPos(m_model.Reversed() ? m_model.Max() : m_model.Min()); break;
    case VK_END: SetPos(m_model.Reversed() ? m_model.Min() : m_model.Max()); break;
    case VK_LEFT:
    case VK_UP: SetPos(pos - step); break;
    case VK_RIGHT:
    case VK_DOWN: SetPos(pos + step); break;
    default: handled = false; break;
    }
    if (handled)
        Send(kPosChanged);
    CStatic::OnKeyDown(key, repeat, flags);
}

void CTsSliderCtrl::OnKeyUp(UINT key, UINT repeat, UINT flags)
{
    if (IsNavigationKey(key)) {
        Send(kKeyReleased);
        return;
    }
    CStatic::OnKeyUp(key, repeat, flags);
}
