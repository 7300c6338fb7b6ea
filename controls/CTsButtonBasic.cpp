/*
 * Keeps what the skinned buttons share and turns their mouse input into a draw state.
 * PreSubclassWindow reads the button's kind and then makes it owner-drawn, so that painting
 * arrives at DrawItem. The mouse handlers keep m_hover and m_pressed and invalidate the window; at
 * the next paint UpdateDrawState folds both into m_drawState, which picks the caption colour and
 * the sheet column. A derived DrawItem therefore calls UpdateDrawState before the drawing helpers.
 * The same handlers report to the parent through Notify, which passes on subscribed codes alone.
 */
#include "CTsButtonBasic.h"

#include "ButtonState.h"
#include "CTsWTipCtrl.h"
#include "CaptionFit.h"
#include "FocusFrame.h"

#include "gdi/dc.h"
#include "gdi/bitmaps.h"
#include "ui/default_button.h"
#include "ui/paint.h"

#include <algorithm>

namespace {

// These values are the message numbers the parent receives, and the ones Subscribe must be given.
constexpr UINT kNotifyHoverMove = 0x8101;
constexpr UINT kNotifyLeave = 0x8102;
constexpr UINT kNotifyLeftDown = 0x8103;
constexpr UINT kNotifyLeftUp = 0x8104;
constexpr UINT kNotifyLeftDouble = 0x8105;
constexpr UINT kNotifyRightDown = 0x8106;
constexpr UINT kNotifyRightUp = 0x8107;
constexpr UINT kNotifyRightDouble = 0x8108;
constexpr UINT kNotifyMovedAway = 0x810B;
constexpr UINT kNotifyDragIn = 0x810C;
constexpr UINT kNotifyHoverStart = 0x8110;

// The cast keeps the low 16 bits of each coordinate, so a point outside the button survives: (-1,
// 5) becomes 0x0005FFFF, and a receiver must read both halves as signed.
LPARAM PointParam(CPoint point)
{
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// A null or unreadable bitmap gives 0 x 0, which CellSize takes as the sign to use its fallback.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof(info), &info) == 0)
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

} // namespace

BEGIN_MESSAGE_MAP(CTsButtonBasic, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CTsButtonBasic::CTsButtonBasic() = default;

CTsButtonBasic::~CTsButtonBasic() = default;

void CTsButtonBasic::PreSubclassWindow()
{
    // The style is parsed before ModifyStyle below overwrites the type bits. Afterwards the window
    // only says BS_OWNERDRAW, and these members are the one record of what the button was created
    // as.
    const DWORD style = GetStyle();
    const ButtonStyle parsed = ParseButtonStyle(style);
    m_buttonType = parsed.type;
    m_pushButton = parsed.push;
    m_defaultPush = parsed.default_push;
    m_checkBox = parsed.check_box;
    m_autoCheck = parsed.auto_check;
    m_threeState = parsed.three_state;
    m_radio = parsed.radio;
    m_autoRadio = parsed.auto_radio;
    m_leftText = parsed.left_text;
    m_flat = parsed.flat;
    if (parsed.type != BS_OWNERDRAW)
        ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CTsButtonBasic::SetPicture(HBITMAP bitmap, int columns, int rows, BOOL resize)
{
    // Counts below 1 are refused because they divide the bitmap's size below. A refused call
    // leaves the earlier picture and its counts in place.
    if (bitmap == nullptr || columns < 1 || rows < 1)
        return FALSE;
    m_picture.Attach(bitmap);
    m_columns = columns;
    m_rows = rows;
    const SIZE size = BitmapSize(bitmap);
    // The window takes the size of one cell, rounded down: a 130 x 60 sheet of 4 columns and 2
    // rows gives 32 x 30. Before the window exists the resize is skipped, and the call still
    // returns TRUE.
    if (resize && IsValidWindow(this))
        SetWindowPos(nullptr, 0, 0, size.cx / columns, size.cy / rows, SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    return TRUE;
}

void CTsButtonBasic::SetParentBackground(HBITMAP bitmap)
{
    // Null is ignored, so a background once set cannot be removed this way.
    if (bitmap != nullptr)
        m_parentBackground.Attach(bitmap);
}

void CTsButtonBasic::SetText(const std::wstring& text)
{
    // The text is kept in m_caption, which the drawing reads; the window's own text is not changed
    // here. It can be set before the window exists.
    m_caption = text;
    if (IsValidWindow(this))
        InvalidateRect(nullptr, FALSE);
}

void CTsButtonBasic::SetTextColor(COLORREF colour, int state)
{
    // States outside 0 to 3 go to the nearest end, so 7 sets the colour of state 3. The separate
    // flag lets black, which is 0, count as a chosen colour. Nothing is repainted here; the colour
    // shows at the next paint.
    state = state < 0 ? 0 : (state > 3 ? 3 : state);
    m_colours[state] = colour;
    m_colourSet[state] = true;
}

BOOL CTsButtonBasic::SetTooltipText(const std::wstring& text, BOOL activate)
{
    // The tooltip is made at the first call, and its window again whenever it is no longer valid.
    if (!m_tooltip)
        m_tooltip = std::make_unique<CTsWTipCtrl>();
    if (!IsValidWindow(m_tooltip.get()) && !m_tooltip->Create(this, 0))
        return FALSE;
    LRESULT done = 0;
    // The button is registered as a tool once; later calls find the count above 0 and replace the
    // text.
    if (m_tooltip->SendMessage(TTM_GETTOOLCOUNT) != 0)
        done = m_tooltip->UpdateTipText(text, this, static_cast<UINT>(-1));
    else
        done = m_tooltip->AddTool(this, text);
    m_tooltip->SendMessage(TTM_ACTIVATE, activate);
    return done != 0 ? TRUE : FALSE;
}

BOOL CTsButtonBasic::ActivateTooltip(BOOL activate)
{
    // Fails until SetTooltipText has created the window and registered the button as a tool.
    if (!m_tooltip || !IsValidWindow(m_tooltip.get()) || m_tooltip->SendMessage(TTM_GETTOOLCOUNT) == 0)
        return FALSE;
    m_tooltip->SendMessage(TTM_ACTIVATE, activate);
    return TRUE;
}

std::wstring CTsButtonBasic::GetTooltipText()
{
    if (!m_tooltip || !IsValidWindow(m_tooltip.get()))
        return {};
    return m_tooltip->GetText(this, static_cast<UINT>(-1));
}

void CTsButtonBasic::Subscribe(UINT code)
{
    m_subscriptions.insert(code);
}

std::size_t CTsButtonBasic::Unsubscribe(UINT code)
{
    return m_subscriptions.erase(code);
}

// The look follows the button's own hover and press flags; ODS_SELECTED is recorded in m_selected
// but does not enter m_drawState.
void CTsButtonBasic::UpdateDrawState(const DRAWITEMSTRUCT* item)
{
    m_focused = (item->itemState & ODS_FOCUS) != 0;
    m_focusCue = m_focused && (item->itemState & ODS_NOFOCUSRECT) == 0;
    m_selected = (item->itemState & ODS_SELECTED) != 0;
    m_disabled = (item->itemState & ODS_DISABLED) != 0;
    m_drawState = ButtonDrawStateOf(m_hover, m_pressed, m_disabled);
}

BOOL CTsButtonBasic::OnNotifyParent(UINT)
{
    return FALSE;
}

void CTsButtonBasic::DrawItem(LPDRAWITEMSTRUCT item)
{
    UpdateDrawState(item);
}

// The order is the state's own colour, grey when disabled, the normal colour, then the fallback.
// With only the normal colour set to red, a hovered button is red but a disabled one is still
// grey.
COLORREF CTsButtonBasic::CaptionColour(COLORREF fallback) const
{
    if (m_colourSet[m_drawState])
        return m_colours[m_drawState];
    if (m_drawState == kDrawDisabled)
        return 0x808080;
    if (m_colourSet[kDrawNormal])
        return m_colours[kDrawNormal];
    return fallback;
}

RECT CTsButtonBasic::DrawCaption(HDC dc, const RECT& room, UINT base_format, bool shrink_to_line)
{
    const int old_mode = ::SetBkMode(dc, TRANSPARENT);
    // The DC's present text colour serves as the fallback. It is put back at the end, so that
    // DrawKeyboardMarks, called afterwards, starts from the same fallback and gets the same ink.
    const COLORREF old_colour = ::SetTextColor(dc, CaptionColour(::GetTextColor(dc)));
    // The font goes in before the measuring, since DT_CALCRECT measures with whatever the DC
    // holds.
    HFONT font = GetFont();
    HGDIOBJ old_font = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    RECT line = room;
    ::DrawTextW(dc, m_caption.c_str(), -1, &line, base_format | DT_CALCRECT);
    // Measures without drawing: the height the caption needs when word-wrapped at a given width.
    // FitCaption gets it as a callback beside the unwrapped size, and its answer decides the
    // rectangle and whether the final DrawTextW wraps.
    const auto wrapped = [&](int width) {
        RECT block{room.left, room.top, room.left + width, room.top};
        ::DrawTextW(dc, m_caption.c_str(), -1, &block, base_format | DT_CALCRECT | DT_WORDBREAK);
        return static_cast<int>(block.bottom - block.top);
    };
    const CaptionFit fit = FitCaption(room, SIZE{line.right - line.left, line.bottom - line.top}, wrapped,
                                      shrink_to_line);
    RECT target = fit.rect;
    ::DrawTextW(dc, m_caption.c_str(), -1, &target, base_format | (fit.wrap ? DT_WORDBREAK : 0));
    if (old_font != nullptr)
        ::SelectObject(dc, old_font);
    ::SetTextColor(dc, old_colour);
    ::SetBkMode(dc, old_mode);
    return target;
}

void CTsButtonBasic::DrawKeyboardMarks(const DRAWITEMSTRUCT* item, const RECT& around)
{
    const COLORREF ink = CaptionColour(::GetTextColor(item->hDC));
    if (m_focusCue)
        DrawFocusFrame(item->hDC, around, ink);
    // A picture button outside the tab order (a caption's close button, a tool) is worked by
    // the pointer: it keeps its picture's look when a click gives it the focus.
    if ((GetStyle() & WS_TABSTOP) && platform::ui::ShowsAsDefault(GetSafeHwnd()))
        DrawSolidFrame(item->hDC, item->rcItem, ink);
}

SIZE CTsButtonBasic::CellSize(HBITMAP bitmap, int columns, int rows, SIZE fallback)
{
    // Integer division drops the pixels left over, as in SetPicture.
    const SIZE size = BitmapSize(bitmap);
    if (size.cx == 0 || columns < 1 || rows < 1)
        return fallback;
    return SIZE{size.cx / columns, size.cy / rows};
}

void CTsButtonBasic::DrawBoxItem(const DRAWITEMSTRUCT* item, SIZE box, int row)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const RECT rect = item->rcItem;
    if (m_parentBackground.GetBitmap() != nullptr) {
        // The item's corner in the parent's client coordinates selects the matching piece of the
        // background: a button at (40, 20) in its parent passes 40, 20.
        POINT origin{rect.left, rect.top};
        ::MapWindowPoints(GetSafeHwnd(), ::GetParent(GetSafeHwnd()), &origin, 1);
        m_parentBackground.Draw(dc, rect, origin.x, origin.y);
    }
    if (m_picture.GetBitmap() != nullptr) {
        RECT cell = rect;
        if (m_leftText)
            cell.left = cell.right - box.cx;
        else
            cell.right = cell.left + box.cx;
        // Centres the box by trimming both ends. With a height of 20 and a box of 13, d is 3 and
        // the cell is 14 high, as the odd pixel stays in. A box taller than the button gives 0 and
        // uses the full height.
        const int d = std::max(0, static_cast<int>((rect.bottom - rect.top - box.cy) / 2));
        cell.top += d;
        cell.bottom -= d;
        m_picture.DrawCell(dc, cell, m_columns, SheetCell(m_drawState, m_columns), m_rows, SheetCell(row, m_rows));
    }
    if (m_caption.empty())
        return;
    // The caption gets what the box leaves, less a 4-pixel gap and a 1-pixel edge. For a width of
    // 100 and a box of 13 it runs from 18 to 99, or from 1 to 82 when the text is on the left.
    RECT room{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    if (m_leftText)
        room.right -= box.cx + 4;
    else
        room.left += box.cx + 4;
    if (room.left >= room.right)
        return;
    // The focus frame needs the rectangle the caption really took, so the caption is drawn first.
    // The frame stands one pixel outside it, cut off at the button's edges.
    const RECT caption = DrawCaption(item->hDC, room, DT_NOPREFIX | (m_leftText ? DT_RIGHT : 0), true);
    DrawKeyboardMarks(item, RECT{std::max(rect.left, caption.left - 1), std::max(rect.top, caption.top - 1),
                                 std::min(rect.right, caption.right + 1), std::min(rect.bottom, caption.bottom + 1)});
}

// The code goes out as the message itself, with the control's ID in wParam. SendMessage returns
// only after the parent's handler has run, so callers update m_hover and m_pressed first and the
// handler sees the new state.
void CTsButtonBasic::Notify(UINT code, LPARAM lparam)
{
    if (m_subscriptions.count(code) == 0 || OnNotifyParent(code))
        return;
    if (CWnd* parent = GetParent())
        parent->SendMessage(code, static_cast<WPARAM>(GetDlgCtrlID()), lparam);
}

void CTsButtonBasic::OnMouseMove(UINT flags, CPoint point)
{
    CButton::OnMouseMove(flags, point);
    POINT screen = point;
    ClientToScreen(&screen);
    // While the button holds the mouse capture, moves arrive from outside it too; the window under
    // the cursor tells whether the pointer is really over the button.
    const HWND under = ::WindowFromPoint(screen);
    // The left button is down but was not pressed here, so the pointer was dragged in from
    // elsewhere. This is reported without starting a hover, and again at each such move.
    if ((flags & MK_LBUTTON) != 0 && !m_hover && !m_pressed) {
        Notify(kNotifyDragIn, PointParam(point));
        return;
    }
    if (under == GetSafeHwnd()) {
        if (!m_hover) {
            m_hover = true;
            Invalidate(TRUE);
            // A TME_LEAVE request is used up by the one WM_MOUSELEAVE it yields, so it is made
            // anew at the start of each hover.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
            ::TrackMouseEvent(&track);
            Notify(kNotifyHoverStart, PointParam(point));
        } else {
            Notify(kNotifyHoverMove, PointParam(point));
        }
    } else if (m_hover) {
        m_hover = false;
        Invalidate(TRUE);
        Notify(kNotifyMovedAway, PointParam(point));
    }
}

void CTsButtonBasic::OnMouseLeave()
{
    // OnMouseMove may have ended the hover already and sent its own code; the test keeps the
    // parent from hearing of it twice.
    if (!m_hover)
        return;
    m_hover = false;
    Invalidate(TRUE);
    Notify(kNotifyLeave, 0);
}

void CTsButtonBasic::OnLButtonDown(UINT flags, CPoint point)
{
    CButton::OnLButtonDown(flags, point);
    if (!m_pressed) {
        m_pressed = true;
        // The pressed state is repainted at once only under a hover; the notification goes out
        // either way.
        if (m_hover)
            Invalidate(FALSE);
    }
    Notify(kNotifyLeftDown, PointParam(point));
}

void CTsButtonBasic::OnLButtonUp(UINT flags, CPoint point)
{
    CButton::OnLButtonUp(flags, point);
    if (m_pressed) {
        m_pressed = false;
        Invalidate(FALSE);
    }
    Notify(kNotifyLeftUp, PointParam(point));
}

void CTsButtonBasic::OnLButtonDblClk(UINT flags, CPoint point)
{
    CButton::OnLButtonDblClk(flags, point);
    Notify(kNotifyLeftDouble, PointParam(point));
}

void CTsButtonBasic::OnRButtonDown(UINT flags, CPoint point)
{
    CButton::OnRButtonDown(flags, point);
    Notify(kNotifyRightDown, PointParam(point));
}

void CTsButtonBasic::OnRButtonUp(UINT flags, CPoint point)
{
    CButton::OnRButtonUp(flags, point);
    Notify(kNotifyRightUp, PointParam(point));
}

void CTsButtonBasic::OnRButtonDblClk(UINT flags, CPoint point)
{
    CButton::OnRButtonDblClk(flags, point);
    Notify(kNotifyRightDouble, PointParam(point));
}

void CTsButtonBasic::OnKillFocus(CWnd* new_window)
{
    CButton::OnKillFocus(new_window);
    m_hover = false;
    // A press cut short by the loss of focus is reported as a release, with 0 in place of a point.
    if (m_pressed) {
        m_pressed = false;
        Notify(kNotifyLeftUp, 0);
    }
}

// The owner-drawn style every skinned button takes hides its kind from the dialog manager:
// a check box must not count as a push button, nor a push button lose its default.
UINT CTsButtonBasic::OnGetDlgCode()
{
    // m_buttonType is the type from creation. A control that was owner-drawn from the start says
    // nothing of its kind and is answered for as a push button.
    if (m_pushButton || m_buttonType == BS_OWNERDRAW)
        return DLGC_BUTTON | (m_defaultPush ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    if (m_radio)
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    return DLGC_BUTTON;
}
