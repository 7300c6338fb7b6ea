/*
 * Answers the Win32 window calls for geometry, text, focus, capture, repainting and system colours
 * by acting on Qt widgets. A call typically turns its handle into a UiWindow or WindowWidget,
 * changes the widget, then sends the program the message that Win32 programs expect. A message
 * handler can destroy the very window being worked on, so handles are looked up again after sends
 * instead of trusting an earlier pointer. MoveWindow and SetWindowPos share Place, which fixes the
 * order of resizing, frame query and notifications. Parents and child lists come from the window
 * registry under its lock, while focus, activation and capture are plain variables for the UI
 * thread.
 */
#include "ui/window_ops.h"
#include "ui/opaque_paint.h"
#include "ui/stacking.h"

#include "ui/common_controls.h"

#include "gdi/dc.h"
#include "gdi/qt_gdi.h"
#include "gdi/regions.h"
#include "gdi/bitmaps.h"
#include "platform/windows/screens.h"
#include "ui/ui_window.h"
#include "ui/window_widget.h"
#include "platform/windows/window_registry.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <map>

using platform::ui::FrameWidth;
using platform::ui::FindUiWindow;
using platform::ui::UiWindow;
using platform::ui::TopLevelFlags;
using platform::ui::WindowWidget;

namespace {

// These three hold handles, not pointers, so a destroyed window can be noticed: GetFocus,
// GetActiveWindow and GetCapture look the handle up and reset it to null once no UiWindow answers
// to it.
HWND focus_window = nullptr;
HWND active_window = nullptr;
HWND capture_window = nullptr;

// Null for an unknown handle and also for a window whose widget is already gone, since the
// QPointer clears itself.
WindowWidget* WidgetOf(HWND window)
{
    UiWindow* state = FindUiWindow(window);
    return state != nullptr ? state->widget.data() : nullptr;
}

// The style decides, not the parent: the registry's parent field may also name the owner of a
// top-level window.
bool IsChildStyle(HWND window)
{
    return (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0;
}

// The widget's top-left in the coordinates a position of this window is given in.
QPoint PlacementOrigin(HWND window)
{
    // A top-level window is placed in screen coordinates, so nothing is added.
    if (!IsChildStyle(window))
        return {0, 0};
    // Win32 counts a child's position from the parent's client area, Qt from the parent widget's
    // corner. With a parent client origin of (2, 2), a child asked for at (10, 5) gets the widget
    // position (12, 7).
    WindowWidget* parent = WidgetOf(GetParent(window));
    return parent != nullptr ? parent->ClientOrigin() : QPoint(0, 0);
}

QPoint ClientOriginOnScreen(WindowWidget* widget)
{
    return widget->mapToGlobal(widget->ClientOrigin());
}

// Maps the corner to the screen because a child widget's own geometry is relative to its parent.
QRect ScreenRect(WindowWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Goes through width and height because a RECT's right and bottom lie one past the last pixel:
// left 10 and right 30 make a width of 20, whose QRect::right() is 29.
QRect ToQRect(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Narrows down in steps: a visible window, then its bounding rectangle, then its shape if it has
// one. A pointer over a cut-away corner of a shaped window therefore counts as outside.
bool PointerInside(HWND window)
{
    WindowWidget* widget = WidgetOf(window);
    if (widget == nullptr || !IsWindowVisible(window))
        return false;
    const QPoint pointer = QCursor::pos();
    if (!ScreenRect(widget).contains(pointer))
        return false;
    const UiWindow* state = FindUiWindow(window);
    return !state->has_shape || state->shape.contains(widget->mapFromGlobal(pointer));
}

// Tells a window that tracks the pointer's leaving that the pointer is gone.
void CheckLeave(HWND window)
{
    UiWindow* state = FindUiWindow(window);
    if (state == nullptr || !state->track_leave || PointerInside(window))
        return;
    // Cleared before the message goes out, so one request yields one WM_MOUSELEAVE; the program
    // asks again through TrackMouseEvent if it wants another. Hovering ends with it.
    state->track_leave = false;
    state->track_hover = false;
    if (state->widget)
        state->widget->StopHover();
    // Posted, not sent: no handler runs inside this call, so a caller walking the tracker list is
    // not interrupted by program code.
    PostMessageW(window, WM_MOUSELEAVE, 0, 0);
}

// The windows that asked for TME_LEAVE. An entry may outlive its request or its window;
// SetCursorPos weeds those out.
std::vector<HWND>& LeaveTrackers()
{
    // Never destroyed: a window may be destroyed by another object that ends at the process's exit.
    static auto* trackers = new std::vector<HWND>;
    return *trackers;
}

// WM_NCCALCSIZE: the window says where its client area lies within its window rectangle.
// False when the window went while it answered.
bool AskClientArea(HWND window)
{
    RECT outer{0, 0, 0, 0};
    GetWindowRect(window, &outer);
    NCCALCSIZE_PARAMS params{};
    // The first rectangle goes in as the window's and comes back as the client area. A handler
    // that leaves it alone makes the whole window client area.
    params.rgrc[0] = outer;
    params.rgrc[1] = outer;
    params.rgrc[2] = outer;
    SendMessageW(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    // Looked up only after the send, because the handler may have destroyed the window.
    UiWindow* state = FindUiWindow(window);
    if (state == nullptr)
        return false;
    const RECT& inner = params.rgrc[0];
    // Holds widths, not edges. An outer rectangle of 100, 100, 300, 200 with a client area of 101,
    // 130, 299, 199 gives 1, 30, 1, 1. A client area reaching beyond the window counts as 0 on
    // that side.
    const RECT insets{std::max<LONG>(0, inner.left - outer.left), std::max<LONG>(0, inner.top - outer.top),
                      std::max<LONG>(0, outer.right - inner.right), std::max<LONG>(0, outer.bottom - inner.bottom)};
    // The styles' own frame needs no record: it follows later style changes by itself.
    const LONG frame = FrameWidth(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                                  static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    // With a style frame of 1, insets of 1, 30, 1, 1 are the window's own and are flagged; 1, 1,
    // 1, 1 are just the frame and are not.
    state->has_client_insets =
        insets.left != frame || insets.top != frame || insets.right != frame || insets.bottom != frame;
    state->client_insets = insets;
    return true;
}

// Moves and sizes the widget, then tells the program in the order WM_NCCALCSIZE, WM_MOVE, WM_SIZE,
// so the client area is settled before its place and size are reported. The geometry is in Qt's
// terms, with PlacementOrigin already added.
void Place(HWND window, WindowWidget* widget, QRect geometry, bool repaint, bool frame_changed = false)
{
    // The class may insist on its own height. It is applied before the comparisons below, so a
    // height the class refuses does not count as a size change.
    if (UiWindow* state = FindUiWindow(window); state != nullptr && state->behaviour != nullptr)
        geometry.setHeight(state->behaviour->AdjustHeight(geometry.height()));
    // Both are read before setGeometry, since they are what the later comparisons measure against.
    const QRect old_geometry = widget->geometry();
    const QSize old_client = widget->ClientSize();
    widget->setGeometry(geometry);
    // Insets chosen by the window may depend on its size, so a resize asks for them again even
    // when the caller did not report a frame change.
    if (UiWindow* state = FindUiWindow(window); state != nullptr && state->has_client_insets && frame_changed == false &&
                                                old_geometry.size() != geometry.size())
        frame_changed = true;
    if (frame_changed && !AskClientArea(window))
        return;
    // The pointer passed in may be stale after WM_NCCALCSIZE, so it is fetched anew.
    if ((widget = WidgetOf(window)) == nullptr)
        return;
    const QPoint origin = widget->ClientOrigin();
    if (old_geometry.topLeft() != geometry.topLeft()) {
        // WM_MOVE reports the client area's corner, not the window's. A top-level window moved to
        // (100, 50) with a client origin of (1, 30) reports (101, 80). The casts to WORD keep the
        // low 16 bits, so a negative coordinate such as -5 travels as 0xFFFB and has to be read
        // back as signed.
        const QPoint client = geometry.topLeft() - PlacementOrigin(window) + origin;
        SendMessageW(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.x()), static_cast<WORD>(client.y())));
    }
    const QSize client_size = widget->ClientSize();
    // A changed frame can alter the client size while the outer size stays the same; that too
    // needs a WM_SIZE.
    if (old_geometry.size() != geometry.size() || client_size != old_client) {
        SendMessageW(window, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(client_size.width()), static_cast<WORD>(client_size.height())));
    }
    // The handlers of WM_MOVE or WM_SIZE may have destroyed the window, hence one more lookup.
    if (repaint && (widget = WidgetOf(window)) != nullptr)
        widget->update();
}

}  // namespace

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    WindowWidget* widget = WidgetOf(window);
    if (widget == nullptr || rect == nullptr)
        return FALSE;
    // Adds the width to the left edge because QRect::right() would fall one pixel short of what a
    // RECT holds.
    const QRect r = ScreenRect(widget);
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

// Client coordinates start at the client area's own corner, so left and top are 0 and the other
// two are simply its size.
BOOL GetClientRect(HWND window, LPRECT rect)
{
    WindowWidget* widget = WidgetOf(window);
    if (widget == nullptr || rect == nullptr)
        return FALSE;
    const QSize size = widget->ClientSize();
    *rect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    WindowWidget* widget = WidgetOf(window);
    if (widget == nullptr || point == nullptr)
        return FALSE;
    const QPoint origin = ClientOriginOnScreen(widget);
    point->x -= origin.x();
    point->y -= origin.y();
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point)
{
    WindowWidget* widget = WidgetOf(window);
    if (widget == nullptr || point == nullptr)
        return FALSE;
    const QPoint origin = ClientOriginOnScreen(widget);
    point->x += origin.x();
    point->y += origin.y();
    return TRUE;
}

// Null on either side stands for the screen. With client origins at (100, 50) and (40, 20) the
// shift is (60, 30), so the point (5, 5) becomes (65, 35). The result packs the shift into two
// words; it is 0 for an unknown window, but also when both origins coincide, so 0 alone does not
// prove failure.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    QPoint shift(0, 0);
    if (from != nullptr) {
        WindowWidget* widget = WidgetOf(from);
        if (widget == nullptr)
            return 0;
        shift += ClientOriginOnScreen(widget);
    }
    if (to != nullptr) {
        WindowWidget* widget = WidgetOf(to);
        if (widget == nullptr)
            return 0;
        shift -= ClientOriginOnScreen(widget);
    }
    for (UINT i = 0; i < count; ++i) {
        points[i].x += shift.x();
        points[i].y += shift.y();
    }
    return MAKELONG(static_cast<WORD>(shift.x()), static_cast<WORD>(shift.y()));
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    WindowWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return FALSE;
    // A negative width or height is taken as 0.
    Place(window, widget, QRect(QPoint(x, y) + PlacementOrigin(window), QSize(std::max(0, width), std::max(0, height))),
          repaint != FALSE);
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags)
{
    WindowWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return FALSE;
    // Starts from the present geometry so that SWP_NOMOVE and SWP_NOSIZE each leave their half as
    // it is.
    QRect geometry = widget->geometry();
    if (!(flags & SWP_NOMOVE))
        geometry.moveTopLeft(QPoint(x, y) + PlacementOrigin(window));
    if (!(flags & SWP_NOSIZE))
        geometry.setSize(QSize(std::max(0, width), std::max(0, height)));
    Place(window, widget, geometry, !(flags & SWP_NOREDRAW), (flags & SWP_FRAMECHANGED) != 0);
    // Place has sent messages by now, so the window must be found again before it is restacked.
    // The Note calls keep the recorded stacking in step with what the toolkit is told.
    if (!(flags & SWP_NOZORDER) && (widget = WidgetOf(window)) != nullptr) {
        if (insert_after == HWND_TOPMOST || insert_after == HWND_NOTOPMOST)
            platform::ui::NoteTopmost(window, insert_after == HWND_TOPMOST);
        if (insert_after == HWND_BOTTOM) {
            widget->lower();
            platform::ui::NoteLowered(window);
        } else {
            widget->raise();
            platform::ui::NoteRaised(window);
        }
    }
    // A new frame alters pixels outside the client area, so the whole widget is repainted.
    if ((flags & SWP_FRAMECHANGED) && (widget = WidgetOf(window)) != nullptr)
        widget->update();
    // Showing and hiding come last, so a window appears already in its new place, size and
    // stacking.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    return TRUE;
}

// For a window without WS_CHILD this can be its owner; a non-null answer does not make it a child.
HWND GetParent(HWND window)
{
    auto& registry = platform::detail::WindowRegistry::Instance();
    auto lock = registry.Lock();
    const platform::detail::WindowRecord* record = registry.Find(window);
    return record != nullptr ? record->parent : nullptr;
}

// Returns the former parent, and null on failure; a window that had no parent also yields null.
HWND SetParent(HWND window, HWND new_parent)
{
    WindowWidget* widget = WidgetOf(window);
    WindowWidget* parent_widget = new_parent != nullptr ? WidgetOf(new_parent) : nullptr;
    if (widget == nullptr || (new_parent != nullptr && parent_widget == nullptr))
        return nullptr;
    HWND old_parent = nullptr;
    {
        // The lock covers just the record and is released before the toolkit calls below, which
        // can run event handlers.
        auto& registry = platform::detail::WindowRegistry::Instance();
        auto lock = registry.Lock();
        platform::detail::WindowRecord* record = registry.Find(window);
        old_parent = record->parent;
        record->parent = new_parent;
    }
    // Taken before reparenting, because QWidget::setParent hides the widget. A child that is
    // merely unseen because an ancestor is hidden is not isHidden() and counts as shown, so it
    // will appear with its new parent.
    const bool visible = IsWindowVisible(window) || (FindUiWindow(window)->widget && !widget->isHidden());
    // Removes the old parent's client origin so the child keeps its client position. At widget
    // position (12, 32) under an origin of (2, 22) it sits at (10, 10); a new parent with origin
    // (1, 1) puts it at (11, 11).
    const QPoint position = widget->pos() - (old_parent && WidgetOf(old_parent) ? WidgetOf(old_parent)->ClientOrigin() : QPoint());
    if (IsChildStyle(window) && parent_widget != nullptr) {
        widget->setParent(parent_widget);
        widget->move(position + parent_widget->ClientOrigin());
    } else {
        const UiWindow* state = FindUiWindow(window);
        // Here the new parent acts as an owner: the window stays top-level, tied to the owner's
        // top-level widget, and needs its window flags given again since setParent replaces them.
        widget->setParent(parent_widget != nullptr ? parent_widget->window() : nullptr,
                          TopLevelFlags(state->kind, static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)),
                                        parent_widget != nullptr));
    }
    widget->setVisible(visible);
    return old_parent;
}

BOOL IsChild(HWND parent, HWND window)
{
    // Climbs as long as the window has WS_CHILD, so the walk ends at a top-level window and does
    // not cross to its owner. A window is not its own child.
    for (HWND w = window; w != nullptr && IsChildStyle(w);) {
        w = GetParent(w);
        if (w == parent)
            return TRUE;
    }
    return FALSE;
}

// Looks at direct children, not deeper ones, and returns the first match if several share an id.
// The WS_CHILD test leaves out windows that merely have the dialog as owner.
HWND GetDlgItem(HWND dialog, int id)
{
    auto& registry = platform::detail::WindowRegistry::Instance();
    auto lock = registry.Lock();
    for (HWND child : registry.ChildrenOf(dialog)) {
        const platform::detail::WindowRecord* record = registry.Find(child);
        if (record != nullptr && (record->style & WS_CHILD) && record->id == id)
            return child;
    }
    return nullptr;
}

// Returns a copy made under the lock, so callers can walk it unlocked; a window in it may be gone
// by the time they reach it.
std::vector<HWND> ChildWindowsOf(HWND parent)
{
    auto& registry = platform::detail::WindowRegistry::Instance();
    auto lock = registry.Lock();
    std::vector<HWND> children;
    for (HWND child : registry.ChildrenOf(parent)) {
        const platform::detail::WindowRecord* record = registry.Find(child);
        if (record != nullptr && (record->style & WS_CHILD))
            children.push_back(child);
    }
    return children;
}

int GetDlgCtrlID(HWND window)
{
    return static_cast<int>(GetWindowLongW(window, GWL_ID));
}

// The point is in the parent's client coordinates. Outside the client area the answer is null;
// inside it but over no visible child, it is the parent itself. Disabled children are found as
// well.
HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    WindowWidget* widget = WidgetOf(parent);
    if (widget == nullptr)
        return nullptr;
    RECT client;
    GetClientRect(parent, &client);
    if (!ToQRect(client).contains(point.x, point.y))
        return nullptr;
    std::vector<HWND> children;
    {
        // The lock is held just long enough to copy the list, not while the children are examined.
        auto& registry = platform::detail::WindowRegistry::Instance();
        auto lock = registry.Lock();
        children = registry.ChildrenOf(parent);
    }
    // Later children lie above earlier ones.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!IsChildStyle(*it) || !IsWindowVisible(*it))
            continue;
        RECT r;
        GetWindowRect(*it, &r);
        // Brings the child's screen position into the parent's client coordinates; its size needs
        // no conversion.
        POINT top_left{r.left, r.top};
        ScreenToClient(parent, &top_left);
        if (QRect(top_left.x, top_left.y, r.right - r.left, r.bottom - r.top).contains(point.x, point.y))
            return *it;
    }
    return parent;
}

HWND WindowFromPoint(POINT point)
{
    QWidget* found = QApplication::widgetAt(point.x, point.y);
    // The toolkit may report a widget nested inside a window; the climb finds the nearest one that
    // has a handle. Null when no widget of this application is there.
    for (; found != nullptr; found = found->parentWidget()) {
        if (auto* widget = dynamic_cast<WindowWidget*>(found))
            return widget->Handle();
    }
    return nullptr;
}

// Returns whether the window was disabled before the call, not whether the call worked: enabling a
// disabled window gives TRUE, disabling an enabled one FALSE.
BOOL EnableWindow(HWND window, BOOL enable)
{
    if (WidgetOf(window) == nullptr)
        return FALSE;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const bool was_disabled = (style & WS_DISABLED) != 0;
    // Already in the wanted state: no message and no repaint. For an enabled window and enable
    // TRUE, both sides are false.
    if (was_disabled == !enable)
        return was_disabled ? TRUE : FALSE;
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG_PTR>(enable ? (style & ~WS_DISABLED) : (style | WS_DISABLED)));
    // A disabled window must not keep the keyboard, whether it has the focus itself or a child of
    // it does. The style is already changed when WM_KILLFOCUS arrives.
    if (!enable && (focus_window == window || IsChild(window, focus_window)))
        SetFocus(nullptr);
    SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    if (WindowWidget* widget = WidgetOf(window))
        widget->update();
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    return (GetWindowLongW(window, GWL_STYLE) & WS_DISABLED) ? FALSE : TRUE;
}

// Text travels by message, so a window with its own WM_SETTEXT or WM_GETTEXT handling is
// respected.
BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    if (!IsWindow(window))
        return FALSE;
    return static_cast<BOOL>(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND window, LPWSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // Leaves a valid empty string in the buffer should no handler write to it.
    buffer[0] = L'\0';
    return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window)
{
    return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    UiWindow* state = FindUiWindow(window);
    if (state == nullptr || state->widget == nullptr)
        return FALSE;
    // Only ever switched on here: a later call with erase FALSE does not cancel an erase already
    // asked for.
    if (erase)
        state->erase_pending = true;
    // Null means the whole widget, frame included. A given rectangle is in client coordinates and
    // is moved to the widget's. Either way update() merely queues the painting; UpdateWindow
    // forces it.
    if (rect == nullptr)
        state->widget->update();
    else
        state->widget->update(ToQRect(*rect).translated(state->widget->ClientOrigin()));
    return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase)
{
    if (region == nullptr)
        return InvalidateRect(window, nullptr, erase);
    UiWindow* state = FindUiWindow(window);
    if (state == nullptr || state->widget == nullptr)
        return FALSE;
    if (erase)
        state->erase_pending = true;
    state->widget->update(platform::QtRegionOf(region).translated(state->widget->ClientOrigin()));
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT*)
{
    return FindUiWindow(window) != nullptr ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window)
{
    WindowWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return FALSE;
    // Paints before returning, unlike update(), and skips a widget that is not on show.
    if (widget->isVisible())
        widget->repaint();
    return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN, UINT flags)
{
    WindowWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return FALSE;
    // A frame request repaints the whole widget, which covers any rectangle given.
    if (flags & RDW_FRAME)
        widget->update();
    else if (flags & RDW_INVALIDATE)
        InvalidateRect(window, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
    // Comes after the invalidation, so that what was just marked is painted before the call
    // returns.
    if ((flags & RDW_UPDATENOW) && widget->isVisible())
        widget->repaint();
    return TRUE;
}

// On success the region handle is deleted and the caller must not use it again; on a return of 0
// the caller still owns it. A null region makes the window rectangular again.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    UiWindow* state = FindUiWindow(window);
    if (state == nullptr || state->widget == nullptr)
        return 0;
    state->has_shape = region != nullptr;
    // Copied before the handle is deleted below; from here on the window relies on the copy.
    state->shape = region != nullptr ? platform::QtRegionOf(region) : QRegion();
    if (region != nullptr) {
        DeleteObject(region);  // the window owns the region from now on
        state->widget->setMask(state->shape);
    } else {
        state->widget->clearMask();
    }
    if (redraw)
        state->widget->update();
    return 1;
}

int GetWindowRgn(HWND window, HRGN region)
{
    UiWindow* state = FindUiWindow(window);
    if (state == nullptr || !state->has_shape || region == nullptr)
        return ERROR;
    const QRect box = state->shape.boundingRect();
    // Starts empty and gathers the rectangles one by one, as CombineRgn needs an existing region
    // to write into.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    // Rebuild the shape from its rectangles.
    for (const QRect& r : state->shape) {
        HRGN part = CreateRectRgn(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
        CombineRgn(copy, copy, part, RGN_OR);
        DeleteObject(part);
    }
    // Overwrites the caller's region, which stays the caller's to delete.
    const int kind = CombineRgn(region, copy, nullptr, RGN_COPY);
    DeleteObject(copy);
    return box.isEmpty() ? NULLREGION : kind;
}

HWND SetFocus(HWND window)
{
    // An unknown window leaves the focus where it is; null takes it away from whoever has it.
    if (window != nullptr && FindUiWindow(window) == nullptr)
        return nullptr;
    HWND old = GetFocus();
    if (old == window)
        return old;
    // Set before any message, so a WM_KILLFOCUS handler that calls GetFocus sees the new holder.
    focus_window = window;
    if (old != nullptr)
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // If the WM_KILLFOCUS handler moved the focus elsewhere, that inner call has sent its own
    // messages and this one must not undo it.
    if (window != nullptr && focus_window == window) {
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        // A window may pass the focus on as it takes it (to the control inside it): the toolkit's
        // focus goes where the focus now is, not back to the window.
        WindowWidget* widget = focus_window == window ? WidgetOf(window) : nullptr;
        if (widget != nullptr)
            widget->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

HWND GetFocus()
{
    if (focus_window != nullptr && FindUiWindow(focus_window) == nullptr)
        focus_window = nullptr;
    return focus_window;
}

HWND GetActiveWindow()
{
    if (active_window != nullptr && FindUiWindow(active_window) == nullptr)
        active_window = nullptr;
    return active_window;
}

HWND SetActiveWindow(HWND window)
{
    HWND old = GetActiveWindow();
    // Null or an unknown window leaves the active window unchanged.
    if (WindowWidget* widget = WidgetOf(window)) {
        active_window = window;
        widget->activateWindow();
        widget->raise();
        platform::ui::NoteRaised(window);
    }
    return old;
}

BOOL SetForegroundWindow(HWND window)
{
    if (WidgetOf(window) == nullptr)
        return FALSE;
    SetActiveWindow(window);
    return TRUE;
}

HWND SetCapture(HWND window)
{
    HWND old = GetCapture();
    if (window != nullptr && FindUiWindow(window) == nullptr)
        return old;
    // Recorded before the former holder hears of it; WM_CAPTURECHANGED names the window that gains
    // the capture. Capturing again for the same window sends nothing.
    capture_window = window;
    if (old != nullptr && old != window)
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return old;
}

BOOL ReleaseCapture()
{
    HWND old = GetCapture();
    // Cleared before the message, so a handler that calls ReleaseCapture in turn finds no holder
    // and the calls do not repeat endlessly.
    capture_window = nullptr;
    if (old != nullptr)
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    if (capture_window != nullptr && FindUiWindow(capture_window) == nullptr)
        capture_window = nullptr;
    return capture_window;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT))
        return FALSE;
    UiWindow* state = FindUiWindow(track->hwndTrack);
    if (state == nullptr)
        return FALSE;
    // A query reports what is being tracked and changes nothing in the window.
    if (track->dwFlags & TME_QUERY) {
        track->dwFlags = (state->track_leave ? TME_LEAVE : 0) | (state->track_hover ? TME_HOVER : 0);
        return TRUE;
    }
    const bool cancel = (track->dwFlags & TME_CANCEL) != 0;
    if (track->dwFlags & TME_HOVER) {
        state->track_hover = !cancel;
        if (state->widget) {
            if (cancel)
                state->widget->StopHover();
            else
                state->widget->StartHover(track->dwHoverTime == HOVER_DEFAULT ? 400 : track->dwHoverTime);
        }
    }
    if (track->dwFlags & TME_LEAVE) {
        state->track_leave = !cancel;
        auto& trackers = LeaveTrackers();
        // Kept to one entry per window however often it asks. A cancelled request leaves its entry
        // behind, which does no harm because CheckLeave tests track_leave first.
        if (!cancel && std::find(trackers.begin(), trackers.end(), track->hwndTrack) == trackers.end())
            trackers.push_back(track->hwndTrack);
        // The pointer may already be outside, in which case the leave message is due right away.
        if (!cancel)
            CheckLeave(track->hwndTrack);
    }
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (point == nullptr)
        return FALSE;
    const QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
    platform::ui::SetMessagePos(POINT{x, y});
    // The pointer may have left windows that wait for it to.
    auto& trackers = LeaveTrackers();
    // Works on a copy and rebuilds the list from the windows still waiting, which also drops
    // cancelled requests and destroyed windows.
    const std::vector<HWND> watching = trackers;
    trackers.clear();
    for (HWND window : watching) {
        CheckLeave(window);
        if (UiWindow* state = FindUiWindow(window); state != nullptr && state->track_leave)
            trackers.push_back(window);
    }
    return TRUE;
}

// A fixed palette, independent of the desktop's theme; an index not listed gives black.
COLORREF GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_ACTIVECAPTION: return RGB(153, 180, 209);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    default: return RGB(0, 0, 0);
    }
}

// Makes one brush per index at first use and hands the same one out afterwards, so callers must
// not delete it.
HBRUSH GetSysColorBrush(int index)
{
    static std::map<int, HBRUSH> brushes;
    HBRUSH& brush = brushes[index];
    if (brush == nullptr)
        brush = CreateSolidBrush(GetSysColor(index));
    return brush;
}

int GetSystemMetrics(int index)
{
    // Stands in when no screen is marked as primary.
    RECT primary{0, 0, 1024, 768};
    for (const platform::ScreenDescription& screen : platform::Screens()) {
        if (screen.primary)
            primary = screen.geometry;
    }
    switch (index) {
    case SM_CXSCREEN: return primary.right - primary.left;
    case SM_CYSCREEN: return primary.bottom - primary.top;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHTHUMB: return 17;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    // An unlisted metric reads as 0, so callers should not divide by the result unchecked.
    default: return 0;
    }
}

namespace platform {

// Tells Qt not to fill the background before painting, so WM_PAINT has to cover the whole client
// area or old pixels remain. Has no effect before the widget exists.
void SetOpaquePaint(HWND window)
{
    UiWindow* state = FindUiWindow(window);
    if (state == nullptr || state->widget == nullptr)
        return;
    state->opaque_paint = true;
    state->widget->setAttribute(Qt::WA_OpaquePaintEvent);
}

}  // namespace platform
