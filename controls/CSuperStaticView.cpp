/*
 * Paints a skinned panel and keeps the state of its text links. OnSkinSetup supplies pictures and
 * title, AddItem places each link from the one before it, and OnPaint draws from the flags that
 * the mouse and key handlers leave in m_items. Pointer and keys share the hovered flag for the
 * highlight and the pressed flag for the choice, which the parent collects with GetClickedItem. A
 * link's id equals its index in m_items, and the key handling relies on that.
 */
#include "CSuperStaticView.h"

#include "FontDefinitions.h"
#include "LinkPlacement.h"
#include "SkinCtrlLookup.h"
#include "SkinFont.h"

#include "gdi/CFont.h"
#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "ui/cursors.h"
#include "ui/paint.h"

#include <algorithm>

namespace {

// All bits set, a value RGB() cannot produce because it leaves the top byte zero.
constexpr COLORREF kKeep = static_cast<COLORREF>(-1);
// The background is looked up under this one control id, whereas icon and title use the panel's
// own id.
constexpr int kBackgroundControl = 110;
constexpr RECT kIconRect{21, 30, 65, 74};
constexpr RECT kTitleRect{80, 25, 280, 55};

bool Contains(const RECT& r, POINT p)
{
    // Right and bottom are excluded, so touching rectangles do not both claim a point and an empty
    // one holds none.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

HFONT FontHandle(int id)
{
    CFont* font = GetSkinFont(id);
    return font != nullptr ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CSuperStaticView, CStatic)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(CSuperStaticView::kSkinSetup, &CSuperStaticView::OnSkinSetup)
    ON_MESSAGE(WM_GETDLGCODE, &CSuperStaticView::OnDialogCode)
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

LRESULT CSuperStaticView::OnSkinSetup(WPARAM module_id, LPARAM cells)
{
    const int module = static_cast<int>(module_id);
    m_icon = GetSkinCtrlPicture(module, GetDlgCtrlID());
    m_background = GetSkinCtrlPicture(module, kBackgroundControl);
    // The low word counts the background's cells and the high word the icon's, zero meaning one:
    // 0x00020000 gives a background of one cell and an icon of two.
    m_backgroundCells = LOWORD(cells) != 0 ? LOWORD(cells) : 1;
    m_iconCells = HIWORD(cells) != 0 ? HIWORD(cells) : 1;
    m_title = GetSkinCtrlText(module, GetDlgCtrlID());
    return 0;
}

void CSuperStaticView::SetItemStyle(int layout, COLORREF item_colour, COLORREF hover_colour, BOOL redraw)
{
    // Links keep the rectangle they got when added, so a new layout affects only links added
    // later.
    m_layout = layout;
    if (item_colour != kKeep)
        m_itemColour = item_colour;
    if (hover_colour != kKeep)
        m_hoverColour = hover_colour;
    if (redraw && IsValidWindow(this))
        Invalidate(TRUE);
}

void CSuperStaticView::AddItem(const std::wstring& text, bool enabled)
{
    // An empty text takes no id, so the following link gets the number it would have had.
    if (text.empty())
        return;
    RECT client{0, 0, 0, 0};
    GetClientRect(&client);
    const int index = static_cast<int>(m_items.size());
    // The first link has no predecessor and passes an empty rectangle. The client size is read
    // now, so links do not move when the panel is resized later.
    const RECT previous = m_items.empty() ? RECT{0, 0, 0, 0} : m_items.back().rect;
    m_items.push_back(Item{index, text, enabled, PlaceLink(index, previous, m_layout, client), false, false});
}

void CSuperStaticView::ClearItems()
{
    m_items.clear();
    // The key choice is an index into the list just emptied.
    m_keyItem = -1;
}

int CSuperStaticView::GetClickedItem()
{
    for (Item& item : m_items) {
        if (item.pressed) {
            // Reading clears the flag, so one press is reported once and a further call moves on
            // to the next pressed link or -1.
            item.pressed = false;
            return item.id;
        }
    }
    return -1;
}

void CSuperStaticView::DrawPicture(HDC dc, HBITMAP picture, int cells, const RECT& rect) const
{
    if (picture == nullptr || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    BITMAP info{};
    // GetObject returns 0 for a handle that is not a bitmap. That case and a failed memory DC both
    // end in a plain white rectangle.
    HDC memory = ::GetObjectW(picture, sizeof(info), &info) != 0 ? ::CreateCompatibleDC(dc) : nullptr;
    if (memory == nullptr) {
        HBRUSH white = ::CreateSolidBrush(0xFFFFFF);
        ::FillRect(dc, &rect, white);
        ::DeleteObject(white);
        return;
    }
    int source_x = 0;
    int source_w = info.bmWidth;
    // Cells lie side by side, the first for the normal state and the second for the hovered panel.
    // A 200-pixel picture of two cells is read from x = 0 or x = 100, 100 pixels wide; further
    // cells are not used.
    if (cells > 1) {
        source_w = info.bmWidth / cells;
        source_x = m_panelHovered ? source_w : 0;
    }
    HGDIOBJ old = ::SelectObject(memory, picture);
    const int old_mode = ::SetStretchBltMode(dc, HALFTONE);
    ::StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, source_x, 0,
                 source_w, info.bmHeight, SRCCOPY);
    ::SetStretchBltMode(dc, old_mode);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CSuperStaticView::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
    if (dc != nullptr) {
        RECT client{0, 0, 0, 0};
        GetClientRect(&client);
        DrawPicture(dc, m_background, m_backgroundCells, client);
        DrawPicture(dc, m_icon, m_iconCells, kIconRect);
        // Fonts are fetched at the first painting and kept. A lookup that gives null is tried
        // again at the next one.
        if (m_titleFont == nullptr)
            m_titleFont = FontHandle(vudo::Font_Clock_Time::kId);
        if (m_itemFont == nullptr)
            m_itemFont = FontHandle(vudo::Font_Video_Text::kId);
        const int old_mode = ::SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old_font = m_titleFont != nullptr ? ::SelectObject(dc, m_titleFont) : nullptr;
        const COLORREF old_colour = ::SetTextColor(dc, m_titleColour);
        RECT title = kTitleRect;
        // The title's line is taller than its box in our fonts: unclipped, descenders show.
        ::DrawTextW(dc, m_title.c_str(), -1, &title, DT_NOCLIP);
        if (m_itemFont != nullptr)
            ::SelectObject(dc, m_itemFont);
        for (const Item& item : m_items) {
            ::SetTextColor(dc, item.hovered ? m_hoverColour : m_itemColour);
            RECT rect = item.rect;
            // A link left without width is not drawn, and Contains cannot hit it either.
            if (rect.right > rect.left)
                ::DrawTextW(dc, item.text.c_str(), -1, &rect, 0);
        }
        ::SetTextColor(dc, old_colour);
        if (old_font != nullptr)
            ::SelectObject(dc, old_font);
        ::SetBkMode(dc, old_mode);
    }
    ::EndPaint(GetSafeHwnd(), &paint);
}

void CSuperStaticView::OnMouseMove(UINT flags, CPoint point)
{
    // One request brings one hover and one leave message, so it is made on the first move after
    // entering and not again until OnMouseLeave re-arms it. The hover comes after 10 ms of rest.
    if (m_trackingArmed) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, GetSafeHwnd(), 10};
        ::TrackMouseEvent(&track);
        m_trackingArmed = false;
    }
    int candidate = -1;
    for (Item& item : m_items) {
        item.hovered = item.enabled && Contains(item.rect, point);
        if (item.hovered) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            candidate = item.id;
        }
    }
    // Moves arrive in quick succession; repainting only when another link comes under the pointer
    // avoids needless redrawing.
    if (candidate != m_hoveredItem) {
        m_hoveredItem = candidate;
        Invalidate(TRUE);
    }
    CStatic::OnMouseMove(flags, point);
}

void CSuperStaticView::OnMouseHover(UINT, CPoint)
{
    if (!m_panelHovered) {
        m_panelHovered = true;
        Invalidate(TRUE);
    }
}

void CSuperStaticView::OnMouseLeave()
{
    m_trackingArmed = true;
    m_panelHovered = false;
    Invalidate(TRUE);
}

void CSuperStaticView::OnLButtonDown(UINT flags, CPoint point)
{
    // Every link is judged anew, so a click elsewhere drops a press nobody collected. The flags
    // are set before the base handler runs, so a parent told of the click from there already finds
    // the link.
    for (Item& item : m_items) {
        item.pressed = item.enabled && Contains(item.rect, point);
        if (item.pressed) {
            item.hovered = false;
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        }
    }
    CStatic::OnLButtonDown(flags, point);
}

// By keys the panel works as a list of links: the arrows choose one, shown as the pointer
// shows it, and Enter or Space opens it as its click does.
LRESULT CSuperStaticView::OnDialogCode(WPARAM, LPARAM message)
{
    // The pointer is null when the dialog asks in general rather than about one key. Only Enter is
    // claimed by message, so Tab and Escape keep their dialog meaning.
    const auto* key = reinterpret_cast<const MSG*>(message);
    const bool enter = key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
    return DLGC_WANTARROWS | (enter ? DLGC_WANTMESSAGE : 0);
}

void CSuperStaticView::ChooseByKey(int item)
{
    for (Item& each : m_items)
        each.hovered = each.id == item;
    m_keyItem = item;
    Invalidate(TRUE);
}

void CSuperStaticView::OnSetFocus(CWnd* old_window)
{
    CStatic::OnSetFocus(old_window);
    const auto first = std::find_if(m_items.begin(), m_items.end(), [](const Item& item) { return item.enabled; });
    // A choice from before the focus left is taken up again if it still lies in the list;
    // otherwise the first enabled link is chosen, and with none enabled nothing is.
    const bool kept = m_keyItem >= 0 && static_cast<size_t>(m_keyItem) < m_items.size();
    if (kept || first != m_items.end())
        ChooseByKey(kept ? m_keyItem : first->id);
}

void CSuperStaticView::OnKillFocus(CWnd* new_window)
{
    CStatic::OnKillFocus(new_window);
    // Only the highlight goes; m_keyItem stays for the focus to return to.
    for (Item& each : m_items)
        each.hovered = false;
    Invalidate(TRUE);
}

void CSuperStaticView::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const int count = static_cast<int>(m_items.size());
    const int step = key == VK_UP || key == VK_LEFT ? -1 : key == VK_DOWN || key == VK_RIGHT ? 1 : 0;
    if (step != 0) {
        // Disabled links are stepped over and the ends do not wrap. With link 1 of three disabled,
        // Down from 0 reaches 2, and another Down stays there. With no choice yet (-1), Down
        // starts at 0.
        for (int at = m_keyItem + step; at >= 0 && at < count; at += step) {
            if (m_items[static_cast<size_t>(at)].enabled) {
                ChooseByKey(at);
                break;
            }
        }
        return;
    }
    if ((key == VK_RETURN || key == VK_SPACE) && m_keyItem >= 0 && m_keyItem < count &&
        m_items[static_cast<size_t>(m_keyItem)].enabled) {
        // Set before the message, because SendMessage returns only after the parent has handled
        // the click and probably called GetClickedItem. Nothing below touches m_items, so the
        // parent may rebuild the list meanwhile.
        m_items[static_cast<size_t>(m_keyItem)].pressed = true;
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), STN_CLICKED),
                                reinterpret_cast<LPARAM>(GetSafeHwnd()));
        return;
    }
    CStatic::OnKeyDown(key, repeat, flags);
}
