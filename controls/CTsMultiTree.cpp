/*
 * Gives a tree control multiple selection. The selected bit of each item forms the selection,
 * while the control's single caret serves as the focus; SetItemState keeps the two apart and
 * notifies the parent. A mouse press runs a nested capture loop, either for a click or drag on an
 * item or for a rubber band, during which WindowProc offers messages to LoopMessage until
 * m_loopDone is set. Arrow keys extend ranges from the same m_rangeAnchor that Shift presses use.
 * With m_multiSelect off, the mouse, key and state handlers fall back to the base behaviour.
 */
#include "CTsMultiTree.h"

#include "ui/CPaintDC.h"
#include "ui/capture_loop.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT_PTR kBandTimer = 1;
constexpr UINT kBandPeriodMs = 75;
// HitTest can return an item for a point in its indent or to the right of its text; such a press
// starts a band instead.
constexpr UINT kOnItemMiss = TVHT_NOWHERE | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT;  // 0x29

}  // namespace

BEGIN_MESSAGE_MAP(CTsMultiTree, CToolTipTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDINGW, &CTsMultiTree::OnItemExpanding)
END_MESSAGE_MAP()

// ---- walks ----

template <typename Visit>
void CTsMultiTree::ForEachVisible(Visit visit) const
{
    // Visible means not hidden under a collapsed parent; items merely scrolled out of view are
    // visited too. The walk ends early when visit returns false.
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextVisibleItem(item)) {
        if (!visit(item))
            return;
    }
}

bool CTsMultiTree::Selected(HTREEITEM item) const
{
    return (CTreeCtrl::GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
}

HTREEITEM CTsMultiTree::GetFirstSelectedItem() const
{
    HTREEITEM found = nullptr;
    ForEachVisible([&](HTREEITEM item) {
        if (Selected(item))
            found = item;
        return found == nullptr;
    });
    return found;
}

HTREEITEM CTsMultiTree::GetNextSelectedItem(HTREEITEM item) const
{
    for (HTREEITEM next = GetNextVisibleItem(item); next != nullptr; next = GetNextVisibleItem(next)) {
        if (Selected(next))
            return next;
    }
    return nullptr;
}

int CTsMultiTree::GetSelectedCount() const
{
    // Only items the walk reaches are counted. OnItemExpanding deselects what a collapse hides,
    // which keeps the count and the selection in step.
    int count = 0;
    ForEachVisible([&](HTREEITEM item) {
        count += Selected(item) ? 1 : 0;
        return true;
    });
    return count;
}

void CTsMultiTree::GetSelectedList(std::list<HTREEITEM>& out) const
{
    out.clear();
    ForEachVisible([&](HTREEITEM item) {
        if (Selected(item))
            out.push_back(item);
        return true;
    });
}

void CTsMultiTree::SelectAllVisible(BOOL select)
{
    SelectAllVisibleExcept(select, nullptr);
}

void CTsMultiTree::SelectAllVisibleExcept(BOOL select, HTREEITEM except)
{
    // The walk is finished before anything changes, because a state change can run the parent's
    // notification handlers in between.
    std::list<HTREEITEM> items;
    ForEachVisible([&](HTREEITEM item) {
        items.push_back(item);
        return true;
    });
    for (HTREEITEM item : items) {
        // Items already in the wanted state are passed over, so the parent hears of real changes
        // only.
        if (item != except && Selected(item) != (select != FALSE))
            SetItemState(item, select ? TVIS_SELECTED : 0, TVIS_SELECTED);
    }
}

void CTsMultiTree::SelectBetween(HTREEITEM first, HTREEITEM last, BOOL only)
{
    // The ends may come in either order; the one met first opens the range. With A to E visible,
    // first D and last B, the walk opens at B and closes at D, and only also deselects A and E.
    // Both ends must be visible items, since the range closes only on meeting the other one.
    enum { before, inside, after } phase = before;
    HTREEITEM other = nullptr;
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextVisibleItem(item)) {
        if (phase == before && (item == first || item == last)) {
            phase = inside;
            other = item == first ? last : first;
        }
        if (phase == inside) {
            if (!Selected(item))
                SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
            if (item == other)
                phase = after;
        } else if (only && Selected(item)) {
            SetItemState(item, 0, TVIS_SELECTED);
        }
    }
}

BOOL CTsMultiTree::SelectDescendants(HTREEITEM parent, BOOL select, BOOL recurse)
{
    BOOL had_caret = FALSE;
    // Read before any change, as the answer tells whether the caret was among the items walked.
    const HTREEITEM caret = GetSelectedItem();
    for (HTREEITEM child = GetChildItem(parent); child != nullptr; child = GetNextSiblingItem(child)) {
        if (Selected(child) != (select != FALSE))
            SetItemState(child, select ? TVIS_SELECTED : 0, TVIS_SELECTED);
        if (child == caret)
            had_caret = TRUE;
        // Collapsed children are not entered. The recursive call comes last in the test but runs
        // for each expanded child, even when the caret has already been found.
        if (recurse && (CTreeCtrl::GetItemState(child, TVIS_EXPANDED) & TVIS_EXPANDED) &&
            SelectDescendants(child, select, recurse))
            had_caret = TRUE;
    }
    return had_caret;
}

// ---- state ----

BOOL CTsMultiTree::EnableMultiSelect(BOOL on)
{
    const BOOL was = m_multiSelect;
    // Set before the clearing below, so that SetItemState takes its plain path without this
    // class's own notifications.
    m_multiSelect = on;
    if (!on) {
        const HTREEITEM caret = GetSelectedItem();
        // A selected caret survives as the single selection; otherwise everything visible is
        // deselected.
        if (caret != nullptr && Selected(caret)) {
            SelectAllVisibleExcept(FALSE, caret);
            Select(caret, TVGN_CARET);
        } else {
            SelectAllVisible(FALSE);
        }
    }
    return was;
}

UINT CTsMultiTree::GetItemState(HTREEITEM item, UINT mask) const
{
    // The focus bit is never asked of the control here: it is answered by comparing the item with
    // the caret.
    UINT state = CTreeCtrl::GetItemState(item, mask & ~TVIS_FOCUSED);
    if ((mask & TVIS_FOCUSED) && item != nullptr && item == GetSelectedItem())
        state |= TVIS_FOCUSED;
    return state;
}

TVITEMW CTsMultiTree::ItemRecord(HTREEITEM item) const
{
    // Only the handle and the item data are filled in; a parent that needs text or state has to
    // query it.
    TVITEMW record{};
    record.mask = TVIF_HANDLE | TVIF_PARAM;
    record.hItem = item;
    record.lParam = static_cast<LPARAM>(GetItemData(item));
    return record;
}

// Focus is handled first by moving the caret, which by itself changes selected bits. sel_state and
// sel_mask then hold what is still to be done. The result is FALSE when the caret move fails or
// the parent refuses the selection change.
BOOL CTsMultiTree::SetItemState(HTREEITEM item, UINT state, UINT mask)
{
    if (!m_multiSelect)
        return CTreeCtrl::SetItemState(item, state, mask);
    UINT sel_state = state & ~TVIS_FOCUSED;
    UINT sel_mask = mask & ~TVIS_FOCUSED;
    const bool was_selected = Selected(item);
    const HTREEITEM caret = GetSelectedItem();
    const bool caret_selected = caret != nullptr && Selected(caret);

    if ((mask & TVIS_FOCUSED) && (state & TVIS_FOCUSED)) {
        const bool was_caret = item == caret;
        if (!was_caret && caret_selected) {
            // The old caret stays selected when the caret leaves it.
            Select(nullptr, TVGN_CARET);
            CTreeCtrl::SetItemState(caret, TVIS_SELECTED, TVIS_SELECTED);
            UpdateWindow();
        }
        if (!Select(item, TVGN_CARET))
            return FALSE;
        // Moving the caret to another item has already selected it, so that bit is done. If the
        // item was the caret already but unselected, Select changes nothing and the bit must still
        // be set below.
        if (mask & TVIS_SELECTED) {
            if ((state & TVIS_SELECTED) && !(was_caret && !was_selected)) {
                sel_state &= ~TVIS_SELECTED;
                sel_mask &= ~TVIS_SELECTED;
            }
        } else if (!was_selected) {
            // Only the focus was asked for, yet the caret move selected the item, so the step
            // below deselects it again.
            sel_mask |= TVIS_SELECTED;
            sel_state &= ~TVIS_SELECTED;
        }
    } else if ((mask & TVIS_FOCUSED) && item == caret) {
        Select(nullptr, TVGN_CARET);
        // Giving up the caret also clears the item's selected bit, so a selection that is meant to
        // last is written back.
        if (!(mask & TVIS_SELECTED)) {
            if (was_selected)
                CTreeCtrl::SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
        } else if (state & TVIS_SELECTED) {
            if (was_selected)
                CTreeCtrl::SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
            sel_state &= ~TVIS_SELECTED;
            sel_mask &= ~TVIS_SELECTED;
        }
    }
    // Nothing is left, for example, when only the focus was moved to an item that was already
    // selected.
    if (sel_mask == 0)
        return TRUE;
    if (sel_mask & TVIS_SELECTED) {
        // Mirrors the control's own pair of notifications: an item being selected travels in
        // itemNew, one being deselected in itemOld, and the other record stays zero. A non-zero
        // reply to the first stops the change, but a caret move made above stays.
        NMTREEVIEWW note{};
        note.hdr = NMHDR{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), TVN_SELCHANGINGW};
        (sel_state & TVIS_SELECTED ? note.itemNew : note.itemOld) = ItemRecord(item);
        HWND parent = ::GetParent(m_hWnd);
        if (parent != nullptr && ::SendMessageW(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note)) != 0)
            return FALSE;
        CTreeCtrl::SetItemState(item, sel_state, sel_mask);
        note.hdr.code = TVN_SELCHANGEDW;
        if (parent != nullptr)
            ::SendMessageW(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note));
        sel_mask &= ~TVIS_SELECTED;
    }
    if (sel_mask == 0)
        return TRUE;
    return CTreeCtrl::SetItemState(item, sel_state, sel_mask);
}

BOOL CTsMultiTree::MoveFocusTo(HTREEITEM item)
{
    // In multiple selection this moves the caret and leaves the selected set as it was. A null
    // item takes the caret away, and the result is FALSE if there was none.
    if (item != nullptr)
        return SetItemState(item, TVIS_FOCUSED, TVIS_FOCUSED);
    const HTREEITEM caret = GetSelectedItem();
    return caret != nullptr && SetItemState(caret, 0, TVIS_FOCUSED);
}

void CTsMultiTree::SelectCaret(HTREEITEM item)
{
    Select(item, TVGN_CARET);
}

// ---- mouse ----

void CTsMultiTree::OnLButtonDown(UINT flags, CPoint point)
{
    ButtonDown(WM_LBUTTONDOWN, flags, point);
}

void CTsMultiTree::OnRButtonDown(UINT flags, CPoint point)
{
    ButtonDown(WM_RBUTTONDOWN, flags, point);
}

void CTsMultiTree::ButtonDown(UINT button, UINT flags, CPoint point)
{
    if (!m_multiSelect) {
        Default();
        return;
    }
    UINT hit = 0;
    const HTREEITEM item = HitTest(point, &hit);
    // Expand buttons, and check boxes under the left button, keep the control's own handling.
    if ((hit & TVHT_ONITEMBUTTON) ||
        (button == WM_LBUTTONDOWN && (hit & TVHT_ONITEMSTATEICON) && (GetStyle() & TVS_CHECKBOXES))) {
        Default();
        return;
    }
    if (item != nullptr && (hit & kOnItemMiss) == 0 && (hit & TVHT_ONITEM) != 0) {
        PreSelect(button, flags, item);
        TrackPress(button, flags, point, item);
    } else {
        RubberBand(button, flags, point);
    }
}

// Runs at the press, before it is known whether a click or a drag follows. A plain press on one of
// three selected items therefore leaves all three for a drag; if it ends as a click, TrackPress
// reduces them to one.
void CTsMultiTree::PreSelect(UINT button, UINT flags, HTREEITEM item)
{
    const bool shift = (flags & MK_SHIFT) != 0;
    const bool ctrl = (flags & MK_CONTROL) != 0;
    if (button == WM_LBUTTONDOWN) {
        if (shift) {
            // The anchor lasts through a run of Shift presses, so each new range starts from the
            // same item. The first of them takes the caret.
            if (m_rangeAnchor == nullptr)
                m_rangeAnchor = GetSelectedItem();
            // Shift alone replaces the selection with the range; Ctrl with Shift adds the range to
            // it.
            SelectBetween(m_rangeAnchor, item, ctrl ? FALSE : TRUE);
            SetItemState(item, TVIS_FOCUSED, TVIS_FOCUSED);
        } else if (ctrl) {
            // The toggle for Ctrl waits for the release in TrackPress; until then only the range
            // is forgotten.
            m_rangeAnchor = nullptr;
        } else {
            if (!Selected(item))
                SelectAllVisibleExcept(FALSE, item);
            SetItemState(item, TVIS_SELECTED | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
            m_rangeAnchor = nullptr;
        }
        return;
    }
    // With the right button, Ctrl alone just places the anchor, and any press with Shift changes
    // nothing.
    if (ctrl && !shift) {
        m_rangeAnchor = item;
    } else if (!shift && !ctrl) {
        if (!Selected(item))
            SelectAllVisibleExcept(FALSE, item);
        SetItemState(item, TVIS_SELECTED | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
    }
}

void CTsMultiTree::NotifyItem(UINT code, HTREEITEM item, const POINT* drag)
{
    NMTREEVIEWW note{};
    note.hdr = NMHDR{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code};
    note.itemNew = ItemRecord(item);
    // For clicks ptDrag stays at zero. The parent's reply is not used.
    if (drag != nullptr)
        note.ptDrag = *drag;
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageW(parent, WM_NOTIFY, note.hdr.idFrom, reinterpret_cast<LPARAM>(&note));
}

void CTsMultiTree::TrackPress(UINT button, UINT flags, CPoint point, HTREEITEM item)
{
    // The loop state is set before the loop runs, because WindowProc routes messages by it. If the
    // loop ends with the outcome still none, nothing is selected or reported.
    SetCapture();
    m_loop = Loop::press;
    m_loopDone = false;
    m_outcome = Outcome::none;
    m_pressPoint = point;
    platform::ui::RunCaptureLoop(m_hWnd, [this] { return m_loopDone; });
    m_loop = Loop::none;
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    // Handlers dispatched inside the loop may have destroyed the window, and everything below
    // needs it.
    if (!::IsWindow(m_hWnd))
        return;
    const bool left = button == WM_LBUTTONDOWN;
    if (m_outcome == Outcome::click) {
        // Shift clicks and right clicks had their selection settled in PreSelect. The keys are
        // those held at the press, not at the release.
        if (left && !(flags & MK_SHIFT)) {
            const bool ctrl = (flags & MK_CONTROL) != 0;
            const bool select = ctrl ? !Selected(item) : true;
            if (!ctrl)
                SelectAllVisibleExcept(FALSE, item);
            SetItemState(item, (select ? TVIS_SELECTED : 0) | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
        }
        if (::GetFocus() != m_hWnd)
            SetFocus();
        NotifyItem(left ? NM_CLICK : NM_RCLICK, item, nullptr);
    } else if (m_outcome == Outcome::drag) {
        // A Ctrl press has not selected its item yet, so a drag makes sure that the dragged item
        // belongs to the selection.
        SetItemState(item, TVIS_SELECTED | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
        if (!(GetStyle() & TVS_DISABLEDRAGDROP))
            NotifyItem(left ? TVN_BEGINDRAGW : TVN_BEGINRDRAGW, item, &m_pressPoint);
    }
}

int CTsMultiTree::LineHeight() const
{
    const HTREEITEM root = GetRootItem();
    CRect line;
    // An empty tree gives 0; if the root's rectangle cannot be had, the control's item height is
    // used.
    return root != nullptr && GetItemRect(root, &line, FALSE) ? line.Height() : (root != nullptr ? GetItemHeight() : 0);
}

CPoint CTsMultiTree::ScrollOffset() const
{
    // The vertical position counts lines and the horizontal one pixels: 3 lines of 18 pixels give
    // an offset of 54.
    return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT) * LineHeight());
}

void CTsMultiTree::RubberBand(UINT button, UINT flags, CPoint point)
{
    if (::GetFocus() != m_hWnd)
        SetFocus();
    SetCapture();
    // Keys are taken at the press, so pressing or letting go of Shift or Ctrl later does not
    // change what the band does.
    m_bandKeys = flags & (MK_SHIFT | MK_CONTROL);
    // The earlier selection is remembered only for Shift or Ctrl; a plain band starts by clearing
    // it.
    m_preBand.clear();
    if (m_bandKeys != 0)
        GetSelectedList(m_preBand);
    SetTimer(kBandTimer, kBandPeriodMs);
    const CPoint offset = ScrollOffset();
    // Kept in scrolled content coordinates so that it stays on the same item. A press at y 40 with
    // an offset of 54 is stored as 94; once the offset is 90, it lies at y 4.
    m_bandAnchor = CPoint(point.x + offset.x, point.y + offset.y);
    m_bandStarted = false;
    m_endMessage = MSG{};
    m_loop = Loop::band;
    m_loopDone = false;
    platform::ui::RunCaptureLoop(m_hWnd, [this] { return m_loopDone; });
    m_loop = Loop::none;
    if (!::IsWindow(m_hWnd))
        return;
    KillTimer(kBandTimer);
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    if (m_bandStarted) {
        // Cleared before the repaint, or WindowProc would draw the frame once more.
        m_bandStarted = false;
        Invalidate(FALSE);  // takes the frame away
    } else if (m_bandKeys == 0) {
        // A plain press that never became a band clears the selection.
        SelectAllVisible(FALSE);
    }
    m_preBand.clear();
    NMHDR note{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), button == WM_LBUTTONDOWN ? NM_CLICK : NM_RCLICK};
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessageW(parent, WM_NOTIFY, note.idFrom, reinterpret_cast<LPARAM>(&note));
    // LoopMessage swallowed the button release, so the base gets it now that the loop is over. It
    // is empty after Escape, and the parent may have destroyed the window while handling the
    // notification.
    if (m_endMessage.message != 0 && ::IsWindow(m_hWnd))
        CToolTipTreeCtrl::WindowProc(m_endMessage.message, m_endMessage.wParam, m_endMessage.lParam);
}

void CTsMultiTree::BandMove(CPoint point)
{
    const CPoint offset = ScrollOffset();
    if (!m_bandStarted) {
        const CPoint anchor(m_bandAnchor.x - offset.x, m_bandAnchor.y - offset.y);
        // Small movements within the system's drag distance in both directions do not start a
        // band.
        if (std::abs(point.x - anchor.x) <= GetSystemMetrics(SM_CXDRAG) &&
            std::abs(point.y - anchor.y) <= GetSystemMetrics(SM_CYDRAG))
            return;
        m_bandStarted = true;
        if (m_bandKeys == 0)
            SelectAllVisible(FALSE);
        // Gives PaintWithBand a defined rectangle in case the scrolling below repaints before the
        // band is computed.
        m_dragRect = CRect(anchor.x, anchor.y, anchor.x, anchor.y);
    }
    CRect client;
    GetClientRect(&client);
    // Each call scrolls by one line at most per direction; the timer repeats the call while the
    // pointer stays outside.
    if (point.y < 0)
        SendMessage(WM_VSCROLL, SB_LINEUP);
    else if (point.y >= client.bottom)
        SendMessage(WM_VSCROLL, SB_LINEDOWN);
    if (point.x < 0)
        SendMessage(WM_HSCROLL, SB_LINELEFT);
    else if (point.x >= client.right)
        SendMessage(WM_HSCROLL, SB_LINERIGHT);
    // Read again because the scrolling may have moved the content since the first reading.
    const CPoint now = ScrollOffset();
    const CPoint anchor(m_bandAnchor.x - now.x, m_bandAnchor.y - now.y);
    // Ordering the corners lets the band run in any direction: anchor (50, 80) and pointer (20,
    // 30) give left 20, top 30, right 50, bottom 80.
    CRect band(std::min(anchor.x, point.x), std::min(anchor.y, point.y), std::max(anchor.x, point.x),
               std::max(anchor.y, point.y));
    m_dragRect = band;
    Invalidate(FALSE);
    ApplyBand(band);
}

// Works out every visible item afresh at each move, so a shrinking band undoes what it did. With A
// and B selected beforehand, a Ctrl band over B and C turns B off and C on; drawn back, it
// restores B and deselects C.
void CTsMultiTree::ApplyBand(const CRect& band)
{
    const bool ctrl = (m_bandKeys & MK_CONTROL) != 0;
    const bool shift = (m_bandKeys & MK_SHIFT) != 0;
    std::list<HTREEITEM> items;
    ForEachVisible([&](HTREEITEM item) {
        items.push_back(item);
        return true;
    });
    for (HTREEITEM item : items) {
        CRect rect;
        GetItemRect(item, &rect, m_bandTextOnly);
        CRect overlap;
        // IntersectRect finds no overlap with an empty rectangle, so a band without width or
        // height touches nothing.
        const bool in_band = ::IntersectRect(&overlap, &rect, &band) != FALSE;
        const auto remembered = std::find(m_preBand.begin(), m_preBand.end(), item);
        const bool is_remembered = remembered != m_preBand.end();
        const bool selected = Selected(item);
        if (in_band) {
            // Ctrl is tested before Shift and toggles remembered items. Shift keeps them selected
            // but forgets them, so they are deselected if the band later moves off them.
            if (!selected && !is_remembered)
                SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
            else if (is_remembered && ctrl)
                SetItemState(item, 0, TVIS_SELECTED);
            else if (is_remembered && shift)
                m_preBand.erase(remembered);
        } else if (is_remembered) {
            if (!selected)
                SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
        } else if (selected) {
            SetItemState(item, 0, TVIS_SELECTED);
        }
    }
    // Paints at once, so the band keeps up with the pointer instead of waiting for the queue to
    // empty.
    UpdateWindow();
}

// The nested loops see the tree's own messages first; what they leave is dispatched.
LRESULT CTsMultiTree::WindowProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Once m_loopDone is set, messages take the normal path even though the loop has not returned
    // yet.
    if (m_loop != Loop::none && !m_loopDone && LoopMessage(message, wparam, lparam))
        return 0;
    if (message == WM_PAINT && wparam == 0 && m_bandStarted)
        return PaintWithBand();
    return CToolTipTreeCtrl::WindowProc(message, wparam, lparam);
}

// A window DC reaches no surface here, so the band's frame is drawn over the tree's own
// painting, inverting what lies under it, for as long as the band lasts.
LRESULT CTsMultiTree::PaintWithBand()
{
    CPaintDC dc(this);
    // Handing over the DC makes the tree paint into it instead of starting a paint of its own, so
    // the frame lands on top.
    CToolTipTreeCtrl::WindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    DrawDragFrame(dc.GetSafeHdc(), &m_dragRect);
    return 0;
}

// Returns true for a message it has used up; with false, WindowProc carries on with normal
// handling.
bool CTsMultiTree::LoopMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    // Captured positions can lie left of or above the client area, so the halves are read as
    // signed: 0xFFFB becomes -5, which BandMove needs to scroll upwards.
    const CPoint point(static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam)));
    if (m_loop == Loop::press) {
        switch (message) {
        case WM_MOUSEMOVE:
            if (std::abs(point.x - m_pressPoint.x) > GetSystemMetrics(SM_CXDRAG) ||
                std::abs(point.y - m_pressPoint.y) > GetSystemMetrics(SM_CYDRAG)) {
                m_outcome = Outcome::drag;
                m_loopDone = true;
            }
            return true;
        // The release of either button ends the press, whichever button began it.
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            m_outcome = Outcome::click;
            m_loopDone = true;
            return true;
        default: return false;
        }
    }
    switch (message) {
    case WM_KEYDOWN:
        if (wparam != VK_ESCAPE)
            return false;
        // Escape clears the selection rather than bringing back the one from before the band.
        SelectAllVisible(FALSE);
        m_loopDone = true;
        return true;
    case WM_TIMER: {
        if (wparam != kBandTimer)
            return false;
        const DWORD pos = GetMessagePos();
        CPoint pointer(static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos)));
        ScreenToClient(&pointer);
        CRect client;
        GetClientRect(&client);
        // Inside the client area mouse moves drive the band, so the tick is left to the base.
        if (client.PtInRect(pointer))
            return false;
        BandMove(pointer);  // outside, the band keeps scrolling while the pointer rests
        return true;
    }
    case WM_MOUSEMOVE: BandMove(point); return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        m_endMessage = MSG{m_hWnd, message, wparam, lparam, 0, {0, 0}};
        m_loopDone = true;
        return true;
    default: return false;
    }
}

// ---- keys and focus ----

void CTsMultiTree::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (!m_multiSelect || (key != VK_UP && key != VK_DOWN)) {
        CToolTipTreeCtrl::OnKeyDown(key, repeat, flags);
        return;
    }
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const HTREEITEM caret = GetSelectedItem();
    // Taken before the key is handled, so that a range starts at the item the caret is leaving.
    if (m_rangeAnchor == nullptr)
        m_rangeAnchor = caret;
    // A plain arrow key starts afresh: everything is deselected, and the base then moves the caret
    // and selects its new item.
    if (!ctrl && !shift) {
        m_rangeAnchor = nullptr;
        SelectAllVisible(FALSE);
    }
    CToolTipTreeCtrl::OnKeyDown(key, repeat, flags);
    if ((ctrl || shift) && caret != nullptr) {
        // Counted from the caret as it was before the base handled the key, so a move made there
        // is not added twice. At either end of the tree the target is the old caret itself.
        HTREEITEM target = key == VK_UP ? GetPrevVisibleItem(caret) : GetNextVisibleItem(caret);
        if (target == nullptr)
            target = caret;
        // Shift, with or without Ctrl, selects from the anchor to the target; Ctrl alone moves the
        // focus and leaves the selection.
        if (shift)
            SelectBetween(m_rangeAnchor, target, TRUE);
        else
            MoveFocusTo(target);
    }
}

void CTsMultiTree::InvalidateSelected()
{
    if (!m_multiSelect)
        return;
    std::list<HTREEITEM> selected;
    GetSelectedList(selected);
    // Selected labels usually look different with and without the focus, so all of them are
    // repainted, not just the caret's. Items that yield no rectangle are skipped.
    for (HTREEITEM item : selected) {
        CRect label;
        if (GetItemRect(item, &label, TRUE))
            InvalidateRect(&label, TRUE);
    }
}

void CTsMultiTree::OnSetFocus(CWnd* old_window)
{
    CToolTipTreeCtrl::OnSetFocus(old_window);
    InvalidateSelected();
}

void CTsMultiTree::OnKillFocus(CWnd* new_window)
{
    CToolTipTreeCtrl::OnKillFocus(new_window);
    InvalidateSelected();
}

BOOL CTsMultiTree::OnItemExpanding(NMHDR* header, LRESULT* result)
{
    const auto* note = reinterpret_cast<const NMTREEVIEWW*>(header);
    // TVE_TOGGLE contains both the collapse and the expand bit, so the last test leaves it out.
    if (m_multiSelect && (note->action & (TVE_COLLAPSE | TVE_COLLAPSERESET)) && !(note->action & TVE_EXPAND)) {
        *result = 0;
        const HTREEITEM item = note->itemNew.hItem;
        // Hidden items would be out of reach of the visible walks, so they are deselected first.
        // If the caret was among them, the control would move it to the collapsing parent and
        // select that; dropping the caret prevents this unless the parent is selected already.
        if (SelectDescendants(item, FALSE, TRUE) && !Selected(item))
            Select(nullptr, TVGN_CARET);
    }
    return FALSE;  // the parent hears of it as well
}
