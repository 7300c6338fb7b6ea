/*
 * Carries window messages through Qt's event queue to CallWindowProcedure on the thread the
 * MessageQueue belongs to. Post and Send both wrap the message in an event, which event()
 * dispatches. For Send, a SentMessage shared with the sender brings the result back: dispatch, the
 * event's destruction or the queue's own may complete it, and the first one decides the answer.
 */
#include "platform/windows/message_queue.h"

#include "platform/core/dispatch_guard.h"
#include "platform/windows/window_registry.h"

#include <QCoreApplication>

#include <algorithm>

namespace platform::detail {

namespace {

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class MessageEvent : public QEvent {
public:
    MessageEvent(HWND window, UINT message, WPARAM wparam, LPARAM lparam, std::shared_ptr<SentMessage> sent)
        : QEvent(kMessageEvent), window_(window), message_(message), wparam_(wparam), lparam_(lparam),
          sent_(std::move(sent))
    {
    }
    // A sent message dropped undelivered still releases its sender.
    ~MessageEvent() override
    {
        // After a normal Dispatch this changes nothing, since Complete keeps the first result.
        if (sent_)
            sent_->Complete(0);
    }
    void Dispatch() const
    {
        LRESULT result = 0;
        RunGuarded([&] { result = CallWindowProcedure(window_, message_, wparam_, lparam_); });
        if (sent_)
            sent_->Complete(result);
    }

private:
    HWND window_;
    UINT message_;
    WPARAM wparam_;
    LPARAM lparam_;
    std::shared_ptr<SentMessage> sent_;
};

}  // namespace

void SentMessage::Complete(LRESULT result)
{
    {
        std::lock_guard lock(mutex_);
        if (done_)
            return;
        done_ = true;
        result_ = result;
    }
    done_changed_.notify_all();
}

LRESULT SentMessage::Wait()
{
    std::unique_lock lock(mutex_);
    // The predicate covers a Complete that ran before the wait began, as well as spurious wakeups.
    done_changed_.wait(lock, [this] { return done_; });
    return result_;
}

MessageQueue::~MessageQueue()
{
    // Messages still waiting for this thread will never run: their senders get 0.
    for (const auto& weak : sent_)
        if (const auto sent = weak.lock())
            sent->Complete(0);
}

void MessageQueue::Post(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    QCoreApplication::postEvent(this, new MessageEvent(window, message, wparam, lparam, nullptr));
}

void MessageQueue::Send(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                        const std::shared_ptr<SentMessage>& sent)
{
    // Entries whose message nobody holds any more go first, so the list does not grow with each
    // send.
    std::erase_if(sent_, [](const std::weak_ptr<SentMessage>& weak) { return weak.expired(); });
    sent_.push_back(sent);
    // postEvent may be called from another thread and takes ownership of the event.
    QCoreApplication::postEvent(this, new MessageEvent(window, message, wparam, lparam, sent));
}

bool MessageQueue::event(QEvent* event)
{
    if (event->type() != kMessageEvent)
        return QObject::event(event);
    static_cast<MessageEvent*>(event)->Dispatch();
    return true;
}

}  // namespace platform::detail
