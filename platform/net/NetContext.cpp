#include "NetContext.h"

#include <QObject>
#include <QSocketNotifier>

#include <algorithm>

namespace platform::net {

namespace {

thread_local NetContext* thread_context = nullptr;

}  // namespace

NetObject::NetObject()
{
    if (thread_context)
        thread_context->live_.insert(this);
}

NetObject::~NetObject()
{
    if (thread_context)
        thread_context->live_.erase(this);
}

NetContext::NetContext() : anchor_(new QObject) {}

NetContext::~NetContext()
{
    // No callback runs now, so no notifier of ours is inside its own signal.
    for (const QPointer<QObject>& object : doomed_)
        delete object.data();
    delete anchor_;
}

void NetContext::TrackDoomed(QObject* object)
{
    if (doomed_.size() >= 64)
        doomed_.erase(std::remove(doomed_.begin(), doomed_.end(), nullptr), doomed_.end());
    doomed_.emplace_back(object);
}

std::vector<NetEnd> NetContext::Ends() const
{
    std::vector<NetEnd> ends;
    for (const NetObject* object : live_) {
        NetEnd end = object->End();
        if (end.kind != NetEnd::Kind::kNone)
            ends.push_back(end);
    }
    return ends;
}

void NetContext::Post(std::weak_ptr<int> alive, std::function<void()> call)
{
    QMetaObject::invokeMethod(
        anchor_,
        [alive = std::move(alive), call = std::move(call)] {
            if (alive.expired())
                return;
            Dispatch dispatch;
            call();
        },
        Qt::QueuedConnection);
}

void NetContext::AtCallbackEnd(std::weak_ptr<int> alive, std::function<void()> call)
{
    if (depth_ == 0) {
        call();
        return;
    }
    at_end_.emplace_back(std::move(alive), std::move(call));
}

bool NetContext::SendTogether(std::weak_ptr<int> alive, std::function<void()> send)
{
    if (together_ == 0)
        return false;
    sends_.emplace_back(std::move(alive), std::move(send));
    return true;
}

void NetContext::EndSendTogether()
{
    if (together_ == 0 || --together_ > 0)
        return;
    const auto sends = std::move(sends_);
    sends_.clear();
    for (const auto& [alive, send] : sends)
        if (!alive.expired())
            send();
}

NetContext* NetContext::Current()
{
    return thread_context;
}

void NetContext::Init()
{
    if (!thread_context)
        thread_context = new NetContext;
    ++thread_context->init_count_;
}

void NetContext::Fini()
{
    NetContext* context = thread_context;
    if (!context || context->init_count_ == 0 || --context->init_count_ > 0)
        return;
    context->ShutdownLive();
    // Inside a callback the context lives on until the outermost callback returns, so that
    // objects destroyed there are still freed only after it.
    if (context->depth_ > 0)
        return;
    thread_context = nullptr;
    context->FreeBuried();
    delete context;
}

void NetContext::ShutdownLive()
{
    // Objects the program never destroyed stay its own to destroy; they are only silenced.
    const std::vector<NetObject*> live(live_.begin(), live_.end());
    for (NetObject* object : live)
        object->Shutdown();
}

void NetContext::Bury(NetObject* object)
{
    object->Shutdown();
    buried_.push_back(object);
    if (depth_ == 0)
        FreeBuried();
}

void NetContext::FreeBuried()
{
    while (!buried_.empty()) {
        std::vector<NetObject*> now;
        now.swap(buried_);
        for (NetObject* object : now)
            delete object;
    }
}

NetContext::Dispatch::Dispatch() : context_(thread_context)
{
    if (context_)
        ++context_->depth_;
}

NetContext::Dispatch::~Dispatch()
{
    if (!context_ || context_->depth_ > 1) {
        if (context_)
            --context_->depth_;
        return;
    }
    // Before the buried objects go: one of them may have asked, and its memory is still there.
    // Still counted as a callback meanwhile: a call may end the library (a last Fini), which
    // must not free the context under this destructor.
    while (!context_->at_end_.empty()) {
        auto calls = std::move(context_->at_end_);
        context_->at_end_.clear();
        for (auto& [alive, call] : calls)
            if (!alive.expired())
                call();
    }
    --context_->depth_;
    context_->FreeBuried();
    if (context_->init_count_ == 0) {
        if (thread_context == context_)
            thread_context = nullptr;
        delete context_;
    }
}

void DeleteQObjectLater(QObject* object)
{
    if (!object)
        return;
    object->disconnect();
    // The descriptor is closed before the event loop frees the notifier: watched until then,
    // a closed (or already reused) descriptor would wake the dispatcher for the wrong socket.
    if (auto* notifier = qobject_cast<QSocketNotifier*>(object))
        notifier->setEnabled(false);
    object->deleteLater();
    if (NetContext* context = NetContext::Current())
        context->TrackDoomed(object);
}

}  // namespace platform::net
