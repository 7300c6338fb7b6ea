#include "UserInput.h"

#include "platform/windows/event_loop.h"
#include "ui/qt_windows.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace uidrive {

namespace {

platform::ui::WindowWidget* WidgetOf(HWND window)
{
    platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    return state != nullptr ? state->widget.data() : nullptr;
}

void Mouse(HWND window, POINT client_point, QEvent::Type type, Qt::MouseButtons buttons)
{
    platform::ui::WindowWidget* widget = WidgetOf(window);
    if (widget == nullptr)
        return;
    const QPointF local = QPointF(widget->ClientOrigin() + QPoint(client_point.x, client_point.y));
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

void Click(HWND window, POINT client_point)
{
    Mouse(window, client_point, QEvent::MouseButtonPress, Qt::LeftButton);
    Mouse(window, client_point, QEvent::MouseButtonRelease, Qt::NoButton);
}

void Click(HWND window)
{
    RECT client{};
    ::GetClientRect(window, &client);
    Click(window, POINT{client.right / 2, client.bottom / 2});
}

void DoubleClick(HWND window, POINT client_point)
{
    Click(window, client_point);
    Mouse(window, client_point, QEvent::MouseButtonDblClick, Qt::LeftButton);
    Mouse(window, client_point, QEvent::MouseButtonRelease, Qt::NoButton);
}

void Type(HWND edit, const std::wstring& text)
{
    platform::ui::WindowWidget* widget = WidgetOf(edit);
    QWidget* target = widget != nullptr ? widget->findChild<QLineEdit*>() : nullptr;
    if (target == nullptr)
        target = widget;
    if (target == nullptr)
        return;
    for (const wchar_t c : text) {
        const QString character = QString::fromStdWString(std::wstring(1, c));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        QApplication::sendEvent(target, &release);
    }
}

bool WaitUntil(const std::function<bool()>& done, unsigned ms) { return platform::ProcessEventsUntil(done, ms); }

bool SavePng(HWND window, const std::string& path)
{
    ::UpdateWindow(window);
    QCoreApplication::processEvents();
    const QImage image = platform::ui::GrabWindow(window);
    return !image.isNull() && image.save(QString::fromStdString(path), "PNG");
}

}  // namespace uidrive
