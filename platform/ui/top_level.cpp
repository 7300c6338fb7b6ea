#include "ui/top_level.h"

#include "gdi/qt_gdi.h"
#include "ui/ui_window.h"
#include "ui/window_manager_move.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyleHints>
#include <QWindow>

BOOL IsIconic(HWND window)
{
    const platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    return state != nullptr && state->widget != nullptr && state->widget->isWindow() && state->widget->isMinimized()
               ? TRUE
               : FALSE;
}

namespace platform::ui {

namespace {

void ShowIcons(UiWindow& window)
{
    QIcon icon;
    for (HICON handle : window.icons) {
        if (const QImage* image = QtImageOfIcon(handle))
            icon.addPixmap(QPixmap::fromImage(*image));
    }
    window.widget->setWindowIcon(icon);
}

}  // namespace

void ShowTitle(UiWindow& window)
{
    if (window.widget != nullptr && window.widget->isWindow())
        window.widget->setWindowTitle(QString::fromStdWString(window.text));
}

std::wstring WindowSystemTitle(HWND window)
{
    const UiWindow* state = FindUiWindow(window);
    if (state == nullptr || state->widget == nullptr || !state->widget->isWindow() || !state->widget->isVisible())
        return {};
    // A drop-down list is no window the window manager manages: nothing names it.
    if (state->kind == WindowKind::combo_list)
        return {};
    const QWindow* native = state->widget->windowHandle();
    const QString title = native != nullptr ? native->title() : QString();
    return (title.isEmpty() ? QCoreApplication::applicationName() : title).toStdWString();
}

bool IconDefault(UiWindow& window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result)
{
    if (message != WM_SETICON && message != WM_GETICON)
        return false;
    HICON& slot = window.icons[wparam == ICON_BIG ? 1 : 0];
    if (message == WM_GETICON) {
        result = reinterpret_cast<LRESULT>(slot);
        return true;
    }
    result = reinterpret_cast<LRESULT>(slot);
    slot = reinterpret_cast<HICON>(lparam);
    if (window.widget != nullptr && window.widget->isWindow())
        ShowIcons(window);
    return true;
}

bool CaptionDrag::Press(WindowWidget& widget, QPoint global)
{
    state_ = State::idle;
    if (!widget.isWindow() ||
        ::SendMessageW(widget.Handle(), WM_NCHITTEST, 0,
                       MAKELPARAM(static_cast<WORD>(global.x()), static_cast<WORD>(global.y()))) != HTCAPTION)
        return false;
    state_ = State::pressed;
    pressed_at_ = global;
    offset_ = global - widget.pos();
    return true;
}

bool CaptionDrag::Move(WindowWidget& widget, QPoint global)
{
    switch (state_) {
    case State::idle: return false;
    case State::system: return true;
    case State::pressed:
        if ((global - pressed_at_).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            return true;
        // The window manager moves the window from here on, until the release it sees (the
        // widget hears no more of this press): on X11 from the press, so that the window stays
        // where it was taken under the pointer; elsewhere the toolkit's move starts from the
        // pointer. Without a window manager that moves windows (offscreen, for one) the window
        // follows the pointer itself, from where it was pressed.
        if (QWindow* handle = widget.windowHandle();
            handle != nullptr && (StartWindowManagerMove(*handle, pressed_at_) || handle->startSystemMove())) {
            state_ = State::system;
            return true;
        }
        state_ = State::following;
        Follow(widget, global);
        return true;
    case State::following: Follow(widget, global); return true;
    }
    return false;
}

void CaptionDrag::Follow(WindowWidget& widget, QPoint global)
{
    const QPoint to = global - offset_;
    SetWindowPos(widget.Handle(), nullptr, to.x(), to.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CaptionDrag::Release() { return std::exchange(state_, State::idle) != State::idle; }

}  // namespace platform::ui
