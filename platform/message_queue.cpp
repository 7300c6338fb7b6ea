/*
 * Carries a posted window message through Qt's event queue: Post wraps its four values in an
 * event, and the event loop of the thread the queue object lives in later hands that to event(),
 * which calls the window procedure under RunGuarded.
 */
#include "message_queue.h"

#include "dispatch_guard.h"
#include "window_registry.h"

#include <QCoreApplication>

namespace platform::detail {

namespace {

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class MessageEvent : public QEvent {
public:
    MessageEvent(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
        : QEvent(kMessageEvent), window_(window), message_(message), wparam_(wparam), lparam_(lparam)
    {
    }
    void Dispatch() const { CallWindowProcedure(window_, message_, wparam_, lparam_); }

private:
    HWND window_;
    UINT message_;
    WPARAM wparam_;
    LPARAM lparam_;
};

}  // namespace

void MessageQueue::Post(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // postEvent takes ownership and deletes the event after delivery, so it must come from new.
    QCoreApplication::postEvent(this, new MessageEvent(window, message, wparam, lparam));
}

bool MessageQueue::event(QEvent* event)
{
    if (event->type() != kMessageEvent)
        return QObject::event(event);
    const auto* message = static_cast<MessageEvent*>(event);
    RunGuarded([message] { message->Dispatch(); });
    return true;
}

}  // namespace platform::detail
