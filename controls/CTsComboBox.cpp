/*
 * Lays a flat border and a skinned arrow over a standard combo box and draws its list items in its
 * own colours. Mouse messages set m_hover and m_pressed and invalidate the arrow; OnPaint then
 * derives the arrow's sheet column from them. A polling timer started with each hover ends it when
 * the pointer has gone, since a window gets no ordinary mouse moves from outside itself. Without
 * an arrow picture, hover and press are not tracked.
 */
#include "CTsComboBox.h"

#include "ButtonState.h"

#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "ui/paint.h"

namespace {

constexpr UINT_PTR kHoverTimer = 1001;
constexpr UINT kHoverPollMs = 150;

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// The right and bottom edges are outside, as is usual for a RECT.
bool Contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

BEGIN_MESSAGE_MAP(CTsComboBox, CComboBox)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CTsComboBox::PreSubclassWindow()
{
    const DWORD style = GetStyle();
    // The low two bits hold the kind of combo box. It decides later whether the whole box or only
    // the arrow reacts to the mouse.
    m_isDropDown = (style & 3) == CBS_DROPDOWN;
    m_isDropDownList = (style & 3) == CBS_DROPDOWNLIST;
    // The width is read from the edge styles before the next line removes them: a box with a
    // sunken or dialog edge gets a 2-pixel border, others 1.
    m_borderWidth = (GetExStyle() & (WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME)) != 0 ? 2 : 1;
    ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, 0, SWP_FRAMECHANGED);
    m_arrowWidth = ::GetSystemMetrics(SM_CXHTHUMB);
    m_itemBk = ::GetSysColor(COLOR_WINDOW);
    m_itemText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_selectedBk = ::GetSysColor(COLOR_HIGHLIGHT);
    m_selectedText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_disabledBk = ::GetSysColor(COLOR_WINDOW);
    m_disabledText = ::GetSysColor(COLOR_GRAYTEXT);
    CComboBox::PreSubclassWindow();
}

BOOL CTsComboBox::SetArrowPicture(HBITMAP bitmap, int columns, int rows)
{
    if (bitmap == nullptr || columns < 1 || rows < 1)
        return FALSE;
    m_arrow.Attach(bitmap);
    m_arrowColumns = columns;
    m_arrowRows = rows;
    return TRUE;
}

void CTsComboBox::SetWindowRect(const RECT* rect, BOOL)
{
    if (rect == nullptr || !IsValidWindow(this))
        return;
    // Only the position and width count here. The closed box takes its height from the field
    // height set by SetItemHeight(-1), so a height of 1 is enough.
    MoveWindow(rect->left, rect->top, rect->right - rect->left, 1, TRUE);
    const int height = rect->bottom - rect->top;
    // An empty height moves the box and sets its width, and leaves the field height alone.
    if (height == 0)
        return;
    SetItemHeight(-1, static_cast<UINT>(height));
    // The closed box is the field and its frame, taller than the rectangle: it stands centred on
    // the rectangle, as the skin centres a button on its row, so that its text shares a line with
    // a label placed on the same rectangle.
    RECT box{0, 0, 0, 0};
    GetWindowRect(&box);
    // Only the difference of the screen coordinates is used. For a rectangle 20 high and a box
    // that comes out 26 high, the margin is 3 and the box moves up by 3.
    const int margin = (box.bottom - box.top - height) / 2;
    if (margin > 0)
        SetWindowPos(nullptr, rect->left, rect->top - margin, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT CTsComboBox::GetArrowRect() const
{
    RECT rect{0, 0, 0, 0};
    GetClientRect(&rect);
    rect.left += 2;
    rect.top += 2;
    rect.right -= 2;
    rect.bottom -= 2;
    // The arrow sits at the right inside a 2-pixel edge, one pixel wider than m_arrowWidth. With a
    // client width of 100 and an arrow width of 17 it runs from 80 to 98.
    rect.left = rect.right - m_arrowWidth - 1;
    return rect;
}

void CTsComboBox::UpdateArrowState()
{
    // The enabled state is asked for at each paint, so it needs no member to be kept in step.
    int state = ButtonDrawStateOf(m_hover, m_pressed, !IsWindowEnabled());
    m_arrowState = SheetCell(state, m_arrowColumns);
}

void CTsComboBox::OnPaint()
{
    // The box paints itself first; the flat border and the skinned arrow go over its edge and
    // its own arrow.
    Default();
    if (!m_drawBorder && m_arrow.GetBitmap() == nullptr)
        return;
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
    if (dc != nullptr) {
        RECT client{0, 0, 0, 0};
        GetClientRect(&client);
        if (m_drawBorder) {
            RECT border = client;
            // A 2-pixel border starts one pixel in from the client edge: in a client 100 wide it
            // lies between x 1 and 99, and its left band covers x 1 and 2.
            if (m_borderWidth == 2) {
                border.left += 1;
                border.top += 1;
                border.right -= 1;
                border.bottom -= 1;
            }
            const int w = m_borderWidth;
            const RECT bands[4] = {{border.left, border.top, border.right, border.top + w},
                                   {border.left, border.bottom - w, border.right, border.bottom},
                                   {border.left, border.top, border.left + w, border.bottom},
                                   {border.right - w, border.top, border.right, border.bottom}};
            for (const RECT& band : bands)
                Fill(dc, band, m_borderColour);
        }
        if (m_arrow.GetBitmap() != nullptr) {
            RECT arrow = GetArrowRect();
            // The fill hides the box's own arrow, including the margin that the smaller skinned
            // picture leaves free.
            Fill(dc, arrow, ::GetSysColor(COLOR_WINDOW));
            UpdateArrowState();
            const int old_mode = ::SetStretchBltMode(dc, HALFTONE);
            // The picture is drawn inside the filled area, smaller by the border width on each
            // side.
            arrow.left += m_borderWidth;
            arrow.top += m_borderWidth;
            arrow.right -= m_borderWidth;
            arrow.bottom -= m_borderWidth;
            m_arrow.StretchCell(CDC::FromHandle(dc), arrow, m_arrowColumns, m_arrowState, 1, 0);
            ::SetStretchBltMode(dc, old_mode);
        }
    }
    ::EndPaint(GetSafeHwnd(), &paint);
}

bool CTsComboBox::InHoverArea(POINT client_point) const
{
    // A drop-down list reacts over its whole client area, other kinds over the arrow alone.
    // OnMouseMove draws the same line, so the timer does not end a hover that the next move would
    // start again.
    if (m_isDropDownList) {
        RECT client{0, 0, 0, 0};
        GetClientRect(&client);
        return Contains(client, client_point);
    }
    return Contains(GetArrowRect(), client_point);
}

void CTsComboBox::StartHoverTimer()
{
    // The flag keeps one timer running. A pointer that leaves the arrow and returns between two
    // ticks finds it still active.
    if (!m_timerRunning) {
        SetTimer(kHoverTimer, kHoverPollMs);
        m_timerRunning = true;
    }
}

void CTsComboBox::OnMouseMove(UINT flags, CPoint point)
{
    if (m_arrow.GetBitmap() != nullptr) {
        const RECT arrow = GetArrowRect();
        // Any move that reaches a drop-down list is inside its hot area, so the point is not
        // tested.
        if (m_isDropDownList) {
            if (!m_hover) {
                m_hover = true;
                InvalidateRect(&arrow, FALSE);
                StartHoverTimer();
            }
        } else if (Contains(arrow, point)) {
            if (!m_hover) {
                m_hover = true;
                InvalidateRect(&arrow, TRUE);
                StartHoverTimer();
            }
        } else if (m_hover) {
            // The pointer is still over the box but off the arrow. Only the look changes here; the
            // timer stops itself at its next tick outside the hot area.
            m_hover = false;
            InvalidateRect(&arrow, FALSE);
        }
    }
    CComboBox::OnMouseMove(flags, point);
}

void CTsComboBox::OnTimer(UINT_PTR id)
{
    if (id == kHoverTimer) {
        POINT cursor{0, 0};
        ::GetCursorPos(&cursor);
        // GetCursorPos gives screen coordinates, while InHoverArea expects client ones.
        ScreenToClient(&cursor);
        if (!InHoverArea(cursor)) {
            // The timer stops even when OnMouseMove has already cleared the hover; the repaint is
            // asked for only if a flag was still set. A press is dropped as well, so the arrow
            // does not stay down after the pointer has left.
            KillTimer(kHoverTimer);
            m_timerRunning = false;
            if (m_hover || m_pressed) {
                m_hover = false;
                m_pressed = false;
                const RECT arrow = GetArrowRect();
                InvalidateRect(&arrow, m_isDropDownList ? TRUE : FALSE);
            }
        }
    }
    CComboBox::OnTimer(id);
}

void CTsComboBox::OnLButtonDown(UINT flags, CPoint point)
{
    // In a drop-down list a press anywhere pushes the arrow in; in other kinds it must hit the
    // arrow. The box still gets the message below and does its own work.
    if (m_arrow.GetBitmap() != nullptr && !m_pressed && (m_isDropDownList || Contains(GetArrowRect(), point))) {
        m_pressed = true;
        const RECT arrow = GetArrowRect();
        InvalidateRect(&arrow, FALSE);
    }
    CComboBox::OnLButtonDown(flags, point);
}

void CTsComboBox::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_arrow.GetBitmap() != nullptr && m_pressed && (m_isDropDownList || Contains(GetArrowRect(), point))) {
        m_pressed = false;
        const RECT arrow = GetArrowRect();
        InvalidateRect(&arrow, FALSE);
    }
    CComboBox::OnLButtonUp(flags, point);
}

void CTsComboBox::OnDestroy()
{
    KillTimer(kHoverTimer);
    m_timerRunning = false;
}

void CTsComboBox::DrawItemText(const DRAWITEMSTRUCT* item, CDC* dc)
{
    // An empty combo box is drawn with item ID -1, which has no text to fetch.
    if (static_cast<int>(item->itemID) < 0)
        return;
    std::wstring text;
    GetLBText(static_cast<int>(item->itemID), text);
    RECT rect = item->rcItem;
    ::DrawTextW(dc->GetSafeHdc(), text.c_str(), -1, &rect, m_itemFormat);
}

void CTsComboBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const RECT rect = item->rcItem;
    // The colour and background mode are put back after the text, because the DC belongs to the
    // caller and may serve other items.
    const auto draw = [&](bool fill, COLORREF bk, COLORREF text) {
        if (fill)
            Fill(item->hDC, rect, bk);
        const COLORREF old = ::SetTextColor(item->hDC, text);
        const int old_mode = ::SetBkMode(item->hDC, TRANSPARENT);
        DrawItemText(item, dc);
        ::SetBkMode(item->hDC, old_mode);
        ::SetTextColor(item->hDC, old);
    };
    // A change of focus alone (ODA_FOCUS) sets neither flag, so an enabled item is not redrawn for
    // it.
    const bool whole_or_select = (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0;
    // Disabled is tested before selected, so a disabled item never gets the highlight. Its text is
    // drawn without a fill, over the background already there.
    if ((item->itemState & ODS_DISABLED) != 0)
        draw(false, m_disabledBk, m_disabledText);
    else if ((item->itemState & ODS_SELECTED) != 0 && whole_or_select)
        draw(true, m_selectedBk, m_selectedText);
    else if (whole_or_select)
        draw(true, m_itemBk, m_itemText);
}
