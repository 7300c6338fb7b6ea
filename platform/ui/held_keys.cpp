#include "ui/held_keys.h"

#include "ui/commctrl.h"

#include <QCoreApplication>
#include <QInputEvent>
#include <QKeyEvent>
#include <QPointer>

namespace platform::ui {

namespace {

struct HeldKeys {
    bool shift = false;
    bool control = false;
    bool alt = false;
};
// As Win32 keeps it, per thread: input reaches the UI thread only.
thread_local HeldKeys held;

void Hold(Qt::KeyboardModifiers modifiers)
{
    held = HeldKeys{modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
                    modifiers.testFlag(Qt::AltModifier)};
}

// A modifier key's own press holds it and its release lets it go, whatever state came with it
// (window systems differ in whether that is the state before the key or after it). The toolkit
// names Shift+Tab a key of its own; on Win32 it is Tab with Shift held, which the dialog's
// navigation reads.
Qt::KeyboardModifiers ModifiersOf(const QKeyEvent& event)
{
    Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool press = event.type() == QEvent::KeyPress;
    switch (event.key()) {
    case Qt::Key_Shift: modifiers.setFlag(Qt::ShiftModifier, press); break;
    case Qt::Key_Control: modifiers.setFlag(Qt::ControlModifier, press); break;
    case Qt::Key_Alt: modifiers.setFlag(Qt::AltModifier, press); break;
    case Qt::Key_Backtab: modifiers |= Qt::ShiftModifier; break;
    default: break;
    }
    return modifiers;
}

// An application's event filter sees every event before the object it is for, and before that
// object's own filters: the one place all input passes.
class HeldKeysWatch : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: Hold(ModifiersOf(*static_cast<const QKeyEvent*>(event))); break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel: Hold(static_cast<const QInputEvent*>(event)->modifiers()); break;
        default: break;
        }
        return false;
    }
};

}  // namespace

void WatchHeldKeys()
{
    static QPointer<QObject> watch;  // the application owns it, and deletes it when it goes
    QCoreApplication* application = QCoreApplication::instance();
    if (watch != nullptr || application == nullptr)
        return;
    watch = new HeldKeysWatch;
    watch->setParent(application);
    application->installEventFilter(watch);
}

}  // namespace platform::ui

SHORT GetKeyState(int key)
{
    const platform::ui::HeldKeys& now = platform::ui::held;
    bool down = false;
    switch (static_cast<UINT>(key)) {
    case VK_SHIFT: down = now.shift; break;
    case VK_CONTROL: down = now.control; break;
    case VK_MENU: down = now.alt; break;
    default: break;
    }
    return down ? static_cast<SHORT>(0x8000) : 0;
}
