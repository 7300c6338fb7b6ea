#include "UserInput.h"

#include "platform/windows/event_loop.h"
#include "ui/qt_windows.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"
#include "ui/window_widget.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

#include <memory>

namespace uidrive {

namespace {

// The toolkit tells a double click by the time between presses: separate actions lie far
// apart on this clock, the two clicks of a double click close together.
int clock_ms = 100000;
constexpr int kApartMs = 5000;
Qt::MouseButtons held;

platform::ui::WindowWidget* WidgetOf(HWND window)
{
    platform::ui::UiWindow* state = platform::ui::FindUiWindow(window);
    return state != nullptr ? state->widget.data() : nullptr;
}

Qt::KeyboardModifiers QtModifiers(Modifiers modifiers)
{
    Qt::KeyboardModifiers result;
    if (modifiers & kShift)
        result |= Qt::ShiftModifier;
    if (modifiers & kControl)
        result |= Qt::ControlModifier;
    if (modifiers & kAlt)
        result |= Qt::AltModifier;
    return result;
}

// A place on the screen, named by a point of a window's client area, and the top-level window
// whose input reaches it.
struct Place {
    QPointer<QWindow> top;
    QPoint global;
};

bool Locate(HWND window, POINT client_point, Place& place)
{
    platform::ui::WindowWidget* widget = WidgetOf(window);
    if (widget == nullptr || !widget->window()->isVisible() || widget->window()->windowHandle() == nullptr)
        return false;
    place.top = widget->window()->windowHandle();
    place.global = widget->mapToGlobal(widget->ClientOrigin() + QPoint(client_point.x, client_point.y));
    return true;
}

// The deepest widget the user sees at the place: an open popup takes every press, so outside
// it there is none.
QWidget* WidgetAt(const Place& place)
{
    QWidget* top = QApplication::activePopupWidget();
    if (top == nullptr) {
        for (QWidget* candidate : QApplication::topLevelWidgets())
            if (candidate->windowHandle() == place.top)
                top = candidate;
    }
    if (top == nullptr)
        return nullptr;
    const QPoint local = top->mapFromGlobal(place.global);
    if (!top->rect().contains(local))
        return nullptr;
    QWidget* hit = top->childAt(local);
    return hit != nullptr ? hit : top;
}

HWND WindowAt(const Place& place)
{
    for (QWidget* w = WidgetAt(place); w != nullptr; w = w->parentWidget()) {
        if (auto* window = dynamic_cast<platform::ui::WindowWidget*>(w))
            return platform::ui::MouseTarget(window->Handle(), place.global);
    }
    return nullptr;
}

void Send(const Place& place, QEvent::Type type, Qt::MouseButton button, Modifiers modifiers)
{
    if (type == QEvent::MouseButtonPress)
        held |= button;
    else if (type == QEvent::MouseButtonRelease)
        held &= ~Qt::MouseButtons(button);
    if (place.top.isNull())
        return;
    ++clock_ms;
    qt_handleMouseEvent(place.top, place.top->mapFromGlobal(QPointF(place.global)), QPointF(place.global), held, button,
                        type, QtModifiers(modifiers), clock_ms);
}

Qt::MouseButton QtButton(Button button) { return button == Button::right ? Qt::RightButton : Qt::LeftButton; }

// Where handlers that ask for the pointer find it. The toolkit tells the windows of that move
// later, with the buttons held now: during a drag they would arrive after the buttons changed,
// so a drag leaves the pointer's place alone and its own moves tell where it goes.
void PlacePointer(const Place& place)
{
    if (held == Qt::NoButton)
        ::SetCursorPos(place.global.x(), place.global.y());
}

// The pointer travels to the place before it acts there, as a mouse does: the windows on the
// way see it come.
void MoveTo(const Place& place, Modifiers modifiers)
{
    if (QCursor::pos() == place.global)
        return;
    PlacePointer(place);
    Send(place, QEvent::MouseMove, Qt::NoButton, modifiers);
}

bool Captures(HWND window)
{
    const HWND capture = ::GetCapture();
    return capture != nullptr && window != nullptr &&
           (capture == window || ::IsChild(capture, window) || ::IsChild(window, capture));
}

struct PendingRelease {
    Place place;
    HWND target = nullptr;
    Qt::MouseButton button = Qt::LeftButton;
    Modifiers modifiers = kNoModifier;
    bool pressing = true;
    bool released = false;
};

void Deliver(PendingRelease& pending)
{
    pending.released = true;
    Send(pending.place, QEvent::MouseButtonRelease, pending.button, pending.modifiers);
}

// Runs from the event loop while the press is still being handled: once the pressed control
// holds the pointer it waits for the release in a loop of its own.
void ReleaseFromLoop(const std::shared_ptr<PendingRelease>& pending)
{
    if (!pending->pressing || pending->released)
        return;
    if (Captures(pending->target))
        Deliver(*pending);
    else
        platform::PostToUiThread([pending] { ReleaseFromLoop(pending); });
}

// A press and its release. A control that tracks the press in a loop of its own (telling a
// click from the start of a drag) holds the pointer and waits inside its press for the release:
// the release reaches it there, from the loop. Any other press has ended before its release.
void PressAndRelease(const Place& place, HWND target, Qt::MouseButton button, Modifiers modifiers)
{
    auto pending = std::make_shared<PendingRelease>(PendingRelease{place, target, button, modifiers});
    platform::PostToUiThread([pending] { ReleaseFromLoop(pending); });
    Send(place, QEvent::MouseButtonPress, button, modifiers);
    pending->pressing = false;
    if (!pending->released)
        Deliver(*pending);
}

HWND Act(HWND window, POINT client_point, QEvent::Type type, Qt::MouseButton button, Modifiers modifiers)
{
    Place place;
    if (!Locate(window, client_point, place))
        return nullptr;
    if (type == QEvent::MouseMove)
        PlacePointer(place);
    else
        MoveTo(place, modifiers);
    const HWND target = WindowAt(place);
    Send(place, type, button, modifiers);
    if (type == QEvent::MouseButtonRelease)
        clock_ms += kApartMs;
    return target;
}

POINT Centre(HWND window)
{
    RECT client{};
    ::GetClientRect(window, &client);
    return POINT{client.right / 2, client.bottom / 2};
}

}  // namespace

HWND WindowAt(HWND window, POINT client_point)
{
    Place place;
    return Locate(window, client_point, place) ? WindowAt(place) : nullptr;
}

HWND Click(HWND window, POINT client_point, Modifiers modifiers, Button button)
{
    Place place;
    if (!Locate(window, client_point, place))
        return nullptr;
    MoveTo(place, modifiers);
    const HWND target = WindowAt(place);
    PressAndRelease(place, target, QtButton(button), modifiers);
    clock_ms += kApartMs;
    return target;
}

HWND Click(HWND window) { return Click(window, Centre(window)); }

HWND DoubleClick(HWND window, POINT client_point, Modifiers modifiers)
{
    Place place;
    if (!Locate(window, client_point, place))
        return nullptr;
    MoveTo(place, modifiers);
    const HWND target = WindowAt(place);
    for (int click = 0; click < 2; ++click)
        PressAndRelease(place, target, Qt::LeftButton, modifiers);
    clock_ms += kApartMs;
    return target;
}

HWND Press(HWND window, POINT client_point, Button button, Modifiers modifiers)
{
    return Act(window, client_point, QEvent::MouseButtonPress, QtButton(button), modifiers);
}

HWND Move(HWND window, POINT client_point, Modifiers modifiers)
{
    return Act(window, client_point, QEvent::MouseMove, Qt::NoButton, modifiers);
}

HWND Release(HWND window, POINT client_point, Button button, Modifiers modifiers)
{
    return Act(window, client_point, QEvent::MouseButtonRelease, QtButton(button), modifiers);
}

HWND Wheel(HWND window, POINT client_point, int notches, Modifiers modifiers)
{
    Place place;
    if (!Locate(window, client_point, place))
        return nullptr;
    MoveTo(place, modifiers);
    QWidget* under = WidgetAt(place);
    if (under == nullptr)
        return nullptr;
    const HWND target = WindowAt(place);
    constexpr int kNotch = 120;
    QWheelEvent event(QPointF(under->mapFromGlobal(place.global)), QPointF(place.global), QPoint(), QPoint(0, notches * kNotch),
                      held, QtModifiers(modifiers), Qt::NoScrollPhase, false);
    QApplication::sendEvent(under, &event);
    return target;
}

namespace {

// The top-level window that the keys of the window with the focus come to.
QWindow* KeyboardWindow(HWND focus)
{
    platform::ui::WindowWidget* widget = WidgetOf(focus);
    return widget != nullptr ? widget->window()->windowHandle() : nullptr;
}

}  // namespace

HWND PressKey(Key key, Modifiers modifiers)
{
    static constexpr Qt::Key kKeys[] = {
        Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End,    Qt::Key_Left,  Qt::Key_Right,
        Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Tab,   Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_Delete,
        Qt::Key_Enter,  Qt::Key_F4,       Qt::Key_Backspace, Qt::Key_Insert,
    };
    const HWND focus = ::GetFocus();
    QWindow* top = KeyboardWindow(focus);
    if (top == nullptr)
        return nullptr;
    const Qt::KeyboardModifiers pad = key == Key::keypad_enter ? Qt::KeypadModifier : Qt::NoModifier;
    // The window system names Tab with Shift held a key of its own, as a keyboard sends it.
    const Qt::Key sent = key == Key::tab && (modifiers & kShift) ? Qt::Key_Backtab : kKeys[static_cast<int>(key)];
    QTest::keyClick(top, sent, QtModifiers(modifiers) | pad);
    return focus;
}

HWND PressLetter(char letter, Modifiers modifiers)
{
    const HWND focus = ::GetFocus();
    QWindow* top = KeyboardWindow(focus);
    if (top == nullptr)
        return nullptr;
    const QChar lower = QChar::fromLatin1(letter).toLower();
    const QChar text = (modifiers & kControl) ? QChar(lower.unicode() & 0x1F)
                       : (modifiers & kShift) ? lower.toUpper()
                                              : lower;
    QTest::sendKeyEvent(QTest::Click, top, QTest::asciiToKey(lower.toLatin1()), QString(text), QtModifiers(modifiers));
    return focus;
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

void TypeKeys(const std::wstring& text)
{
    for (const wchar_t c : text) {
        QWindow* top = KeyboardWindow(::GetFocus());
        if (top == nullptr || c > 0x7F)
            return;
        const QChar character(static_cast<char16_t>(c));
        const Qt::Key key = QTest::asciiToKey(character.toLower().toLatin1());
        // As the window system tells it: Shift's press without Shift held, the capital and
        // Shift's release with it held.
        QTest::sendKeyEvent(QTest::Click, top, key, QString(character),
                            character.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

bool CommitText(const std::wstring& text)
{
    QObject* target = QGuiApplication::focusObject();
    if (target == nullptr)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(target, &query);
    if (!query.value(Qt::ImEnabled).toBool())
        return false;
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromStdWString(text));
    QCoreApplication::sendEvent(target, &commit);
    return true;
}

bool InputMethodCaret(RECT& screen)
{
    auto* target = qobject_cast<QWidget*>(QGuiApplication::focusObject());
    if (target == nullptr)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImCursorRectangle);
    QCoreApplication::sendEvent(target, &query);
    if (!query.value(Qt::ImEnabled).toBool())
        return false;
    const QRect caret = query.value(Qt::ImCursorRectangle).toRect();
    const QPoint top_left = target->mapToGlobal(caret.topLeft());
    screen = RECT{top_left.x(), top_left.y(), top_left.x() + caret.width(), top_left.y() + caret.height()};
    return true;
}

namespace {

QFileDialog* ShownChooser()
{
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    return chooser != nullptr && chooser->isVisible() ? chooser : nullptr;
}

}  // namespace

bool FileChooserShown() { return ShownChooser() != nullptr; }

bool AnswerFileChooser(const std::wstring& path)
{
    QFileDialog* chooser = ShownChooser();
    // The toolkit names the chooser's name field.
    auto* name = chooser != nullptr ? chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (name == nullptr || !name->isVisible())
        return false;
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QString::fromStdWString(path));
    QTest::keyClick(name, Qt::Key_Return);
    return true;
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
