#include "ui/window_widget.h"

#include "ui/common_controls.h"
#include "ui/held_keys.h"
#include "ui/thread_tooltip.h"

#include "platform/core/dispatch_guard.h"
#include "gdi/qt_gdi.h"
#include "gdi/text_fit.h"
#include "ui/CWnd.h"
#include "ui/cursors.h"
#include "ui/paint.h"
#include "ui/stacking.h"
#include "ui/tooltip_watch.h"
#include "ui/ui_window.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace platform::ui {

namespace {

UINT MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// Input goes nowhere while the window or one of its ancestors is disabled (a modal dialog's
// owner, for instance).
bool TakesInput(HWND window)
{
    for (HWND w = window; w != nullptr; w = (GetWindowLongW(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
        if (!IsWindowEnabled(w))
            return false;
    }
    return window != nullptr;
}

// The colour key of the layered top-level window that holds the window, if it has one.
const UiWindow* KeyedTopLevel(HWND window)
{
    HWND top = window;
    while ((GetWindowLongW(top, GWL_STYLE) & WS_CHILD) && GetParent(top) != nullptr)
        top = GetParent(top);
    const UiWindow* state = FindUiWindow(top);
    return state != nullptr && state->has_colour_key ? state : nullptr;
}

// Pixels of the key colour become see-through. Children do it too, so the key works on
// everything the window shows.
void ApplyColourKey(HWND window, QImage& image)
{
    const UiWindow* keyed = KeyedTopLevel(window);
    if (keyed == nullptr)
        return;
    const QRgb key = qRgb(GetRValue(keyed->colour_key), GetGValue(keyed->colour_key), GetBValue(keyed->colour_key));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == key)
                row[x] = 0;
        }
    }
}

UINT ButtonMessage(Qt::MouseButton button, UINT left, UINT right)
{
    switch (button) {
    case Qt::LeftButton: return left;
    case Qt::RightButton: return right;
    default: return 0;
    }
}

}  // namespace

WindowWidget::WindowWidget(HWND window, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), window_(window)
{
    WatchHeldKeys();
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_DeleteOnClose, false);
    hover_.setSingleShot(true);
    connect(&hover_, &QTimer::timeout, this, [this] { detail::RunGuarded([this] { Hover(); }); });
}

void WindowWidget::Hover()
{
    UiWindow* state = FindUiWindow(window_);
    const QPoint p = mapFromGlobal(QCursor::pos()) - ClientOrigin();
    if (state == nullptr || !state->track_hover || !rect().contains(p + ClientOrigin()))
        return;
    state->track_hover = false;
    ::SendMessageW(window_, WM_MOUSEHOVER, 0, MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
}

bool WindowWidget::event(QEvent* event)
{
    bool handled = false;
    detail::RunGuarded([&] { handled = QWidget::event(event); });
    if (event->type() == QEvent::WindowActivate && isWindow())
        ForwardActivation();
    return handled;
}

// A window blocked by its modal popup never stays the active one: the window manager activates
// it on a click, and the popup comes forward and takes the keys instead, as on Win32. Later, not
// inside the toolkit's own activation.
void WindowWidget::ForwardActivation()
{
    if (BlockingPopup(window_) == nullptr)
        return;
    QTimer::singleShot(0, this, [owner = window_] {
        detail::RunGuarded([owner] {
            if (const HWND popup = BlockingPopup(owner))
                SetActiveWindow(popup);
        });
    });
}

void WindowWidget::StartHover(UINT ms)
{
    hover_.start(static_cast<int>(ms));
}

void WindowWidget::StopHover()
{
    hover_.stop();
}

QPoint WindowWidget::ClientOrigin() const
{
    const QMargins margins = ClientMargins();
    return {margins.left(), margins.top()};
}

QMargins WindowWidget::ClientMargins() const
{
    if (const UiWindow* state = FindUiWindow(window_); state != nullptr && state->has_client_insets) {
        const RECT& insets = state->client_insets;
        return QMargins(insets.left, insets.top, insets.right, insets.bottom);
    }
    const int frame =
        FrameWidth(static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)), static_cast<DWORD>(GetWindowLongW(window_, GWL_EXSTYLE)));
    return QMargins(frame, frame, frame, frame);
}

QSize WindowWidget::ClientSize() const
{
    const QMargins margins = ClientMargins();
    return QSize(std::max(0, width() - margins.left() - margins.right()),
                 std::max(0, height() - margins.top() - margins.bottom()));
}

void WindowWidget::paintEvent(QPaintEvent*)
{
    UiWindow* state = FindUiWindow(window_);
    if (state == nullptr || state->paint_dc != nullptr)
        return;
    const platform::TextPainterScope text_painter(window_);
    QPainter painter(this);
    if (state->has_shape)
        painter.setClipRegion(state->shape);
    const QPoint origin = ClientOrigin();
    if (!ClientMargins().isNull()) {
        QImage whole(size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        HDC dc = CreateImageDC(&whole);
        state->frame_dc = dc;
        ::SendMessageW(window_, WM_NCPAINT, 1, 0);
        DeleteDC(dc);
        if ((state = FindUiWindow(window_)) == nullptr)
            return;
        state->frame_dc = nullptr;
        ApplyColourKey(window_, whole);
        painter.drawImage(0, 0, whole);
    }
    const QSize client_size = ClientSize();
    if (client_size.isEmpty())
        return;
    if (state->opaque_paint && KeyedTopLevel(window_) == nullptr) {
        // Every pixel is painted, opaque: no clearing before and no blending after, which a
        // video picture many times a second would pay for.
        if (opaque_client_.size() != client_size)
            opaque_client_ = QImage(client_size, QImage::Format_RGB32);
        // A whole picture blitted at the client's size is drawn from where it is, not copied
        // into the client image first.
        QImage presented;
        if (!PaintClient(opaque_client_, &presented))
            return;
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(origin, presented.isNull() ? opaque_client_ : presented);
        return;
    }
    QImage client(client_size, QImage::Format_ARGB32_Premultiplied);
    client.fill(Qt::transparent);
    if (!PaintClient(client))
        return;
    ApplyColourKey(window_, client);
    painter.drawImage(origin, client);
}

bool WindowWidget::PaintClient(QImage& client, QImage* presented)
{
    UiWindow* state = FindUiWindow(window_);
    HDC dc = presented != nullptr ? CreatePresentingDC(&client) : CreateImageDC(&client);
    state->paint_dc = dc;
    state->erase_pending = true;
    ::SendMessageW(window_, WM_PAINT, 0, 0);
    if (presented != nullptr)
        *presented = TakePresentedPicture(dc);
    DeleteDC(dc);
    if ((state = FindUiWindow(window_)) == nullptr)
        return false;
    state->paint_dc = nullptr;
    return true;
}

void WindowWidget::DeliverMouse(UINT message, QPoint widget_point, Qt::MouseButtons buttons,
                                Qt::KeyboardModifiers modifiers)
{
    const HWND target = MouseTarget(window_, mapToGlobal(widget_point));
    if (target == nullptr)
        return;
    POINT p{widget_point.x() - ClientOrigin().x(), widget_point.y() - ClientOrigin().y()};
    if (target != window_) {
        ClientToScreen(window_, &p);
        ScreenToClient(target, &p);
    }
    if (message == WM_MOUSEMOVE && target == window_) {
        SetCursorWindow(window_);
        ::SendMessageW(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    const LPARAM point = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    const QPoint screen = mapToGlobal(widget_point);
    SetMessagePos(POINT{screen.x(), screen.y()});
    MSG msg{target, message, MouseKeys(buttons, modifiers), point, 0, {screen.x(), screen.y()}};
    if (PreTranslate(msg))
        return;
    ::SendMessageW(target, message, msg.wParam, point);
    TellWatchers(target, message, point);
    FilterToolTip(target, message, point);
}

void WindowWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && TakesInput(window_) &&
        drag_.Press(*this, event->globalPosition().toPoint()))
        return;
    if (const UINT message = ButtonMessage(event->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN))
        DeliverMouse(message, event->position().toPoint(), event->buttons(), event->modifiers());
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && drag_.Release())
        return;
    if (const UINT message = ButtonMessage(event->button(), WM_LBUTTONUP, WM_RBUTTONUP))
        DeliverMouse(message, event->position().toPoint(), event->buttons(), event->modifiers());
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const UiWindow* state = FindUiWindow(window_);
    const bool double_clicks = state != nullptr && (state->class_style & CS_DBLCLKS) != 0;
    const UINT message = double_clicks ? ButtonMessage(event->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK)
                                       : ButtonMessage(event->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN);
    if (message != 0)
        DeliverMouse(message, event->position().toPoint(), event->buttons(), event->modifiers());
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && drag_.Move(*this, event->globalPosition().toPoint()))
        return;
    DeliverMouse(WM_MOUSEMOVE, event->position().toPoint(), event->buttons(), event->modifiers());
}

void WindowWidget::wheelEvent(QWheelEvent* event)
{
    if (!TakesInput(window_))
        return;
    const QPoint global = event->globalPosition().toPoint();
    const WPARAM wparam =
        MAKEWPARAM(static_cast<WORD>(MouseKeys(event->buttons(), event->modifiers())),
                   static_cast<WORD>(static_cast<short>(event->angleDelta().y())));
    MSG msg{window_, WM_MOUSEWHEEL, wparam, MAKELPARAM(static_cast<WORD>(global.x()), static_cast<WORD>(global.y())), 0,
            {global.x(), global.y()}};
    if (!PreTranslate(msg))
        ::SendMessageW(window_, WM_MOUSEWHEEL, wparam, msg.lParam);
}

void WindowWidget::leaveEvent(QEvent*)
{
    UiWindow* state = FindUiWindow(window_);
    if (state == nullptr)
        return;
    state->track_hover = false;
    hover_.stop();
    if (state->track_leave) {
        state->track_leave = false;
        ::PostMessageW(window_, WM_MOUSELEAVE, 0, 0);
    }
}

// An open drop-down list is the toolkit's pop-up, which gets the keys; on Win32 they stay with the
// window holding the focus (its combo box), which the list never took.
HWND WindowWidget::KeyWindow() const
{
    const UiWindow* state = FindUiWindow(window_);
    const HWND focus = GetFocus();
    return state != nullptr && state->kind == WindowKind::combo_list && focus != nullptr ? focus : window_;
}

void WindowWidget::keyPressEvent(QKeyEvent* event)
{
    const UINT key = VirtualKeyOf(event->key());
    const LPARAM flags = MAKELPARAM(1, 0);
    // Enter and Escape in an open drop-down list close it and go no further, as a dialog leaves
    // them to an open list: a window's own handler of the key (a page's Enter) would keep it open.
    if ((key == VK_RETURN || key == VK_ESCAPE) && KeyWindow() != window_) {
        ::SendMessageW(window_, WM_KEYDOWN, key, flags);
        return;
    }
    const HWND target = KeyWindow();
    if (key != 0 && RouteKey(target, WM_KEYDOWN, key, flags))
        return;
    if (!FindUiWindow(target))
        return;
    const QString text = event->text();
    for (const QChar c : text) {
        if (c.isPrint())
            ::SendMessageW(target, WM_CHAR, c.unicode(), flags);
    }
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (const UINT key = VirtualKeyOf(event->key()))
        RouteKey(KeyWindow(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// An input method writes to the toolkit's focus, the open list's pop-up as the keys: its text
// goes where the keys go, to the field of the box that keeps the focus.
QWidget* WindowWidget::InputMethodTaker() const
{
    const HWND key_window = KeyWindow();
    const UiWindow* state = key_window != window_ ? FindUiWindow(key_window) : nullptr;
    if (state == nullptr || state->widget == nullptr)
        return nullptr;
    QWidget* taker = state->widget->focusProxy() != nullptr ? state->widget->focusProxy() : state->widget.data();
    return taker->testAttribute(Qt::WA_InputMethodEnabled) ? taker : nullptr;
}

// The input method places its candidates by the caret's rectangle, which it takes as this
// widget's: the field's is moved there.
QVariant WindowWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QWidget* taker = InputMethodTaker();
    if (taker == nullptr)
        return QWidget::inputMethodQuery(query);
    if (query == Qt::ImEnabled)
        return true;
    QVariant answer = taker->inputMethodQuery(query);
    if (query == Qt::ImCursorRectangle || query == Qt::ImAnchorRectangle) {
        QRectF rect = answer.toRectF();
        rect.moveTopLeft(mapFromGlobal(taker->mapToGlobal(rect.topLeft())));
        answer = rect;
    }
    return answer;
}

void WindowWidget::inputMethodEvent(QInputMethodEvent* event)
{
    if (QWidget* taker = InputMethodTaker())
        QCoreApplication::sendEvent(taker, event);
}

// A window the toolkit activates keeps the control that had the focus in it, as a dialog
// activated on Win32 gives the focus back to its control.
void WindowWidget::focusInEvent(QFocusEvent* event)
{
    const HWND focus = GetFocus();
    if (event->reason() == Qt::ActiveWindowFocusReason && focus != nullptr && IsChild(window_, focus))
        return;
    if (focus != window_ && TakesInput(window_))
        SetFocus(window_);
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    ::SendMessageW(window_, WM_CLOSE, 0, 0);
}

// Minimised and restored by the window system as much as by ShowWindow: the window hears of it
// as WM_SIZE.
void WindowWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isWindow())
        return;
    const bool was_minimised = (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) != 0;
    if (isMinimized() == was_minimised)
        return;
    RECT client{};
    GetClientRect(window_, &client);
    ::SendMessageW(window_, WM_SIZE, isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED,
                   isMinimized() ? 0 : MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

bool WindowWidget::focusNextPrevChild(bool)
{
    return false;  // Tab is a key like any other; dialogs move the focus themselves
}

HWND MouseTarget(HWND under, QPoint global)
{
    HWND target = GetCapture();
    if (target == nullptr || FindUiWindow(target) == nullptr) {
        target = under;
        while ((GetWindowLongW(target, GWL_STYLE) & WS_CHILD) && GetParent(target) != nullptr &&
               ::SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(global.x()), static_cast<WORD>(global.y()))) ==
                   HTTRANSPARENT)
            target = GetParent(target);
    }
    return TakesInput(target) ? target : nullptr;
}

UINT VirtualKeyOf(int qt_key)
{
    struct Pair {
        int qt;
        UINT vk;
    };
    static constexpr Pair kKeys[] = {
        {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},     {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},
    };
    for (const Pair& pair : kKeys) {
        if (pair.qt == qt_key)
            return pair.vk;
    }
    if ((qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) || (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z))
        return static_cast<UINT>(qt_key);
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(qt_key - Qt::Key_F1);
    return 0;
}

bool PreTranslate(MSG& message)
{
    const HWND window = message.hwnd;
    for (HWND w = window; w != nullptr; w = (GetWindowLongW(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
        CWnd* object = CWnd::FromHandlePermanent(w);
        if (object != nullptr && object->PreTranslateMessage(&message))
            return true;
        if (!IsWindow(window))
            return true;
    }
    return false;
}

bool RouteKey(HWND window, UINT message, WPARAM key, LPARAM flags)
{
    if (!TakesInput(window))
        return true;
    MSG msg{window, message, key, flags, 0, {0, 0}};
    GetCursorPos(&msg.pt);
    if (PreTranslate(msg))
        return true;
    ::SendMessageW(window, message, key, flags);
    return false;
}

}  // namespace platform::ui
