#include "NetContext.h"

#include <QCoreApplication>
#include <QObject>

namespace platform::net {

namespace {

thread_local NetContext* thread_context = nullptr;

}  // namespace

NetContext::NetContext() : anchor_(new QObject) {}

NetContext::~NetContext()
{
    delete anchor_;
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
    if (!context || --context->init_count_ > 0)
        return;
    thread_context = nullptr;
    // Inside a callback the context lives on until the outermost callback returns.
    if (context->depth_ > 0)
        return;
    context->FreeBuried();
    delete context;
    // Notifiers and timers of freed objects wait for the event loop; free them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    if (!context_ || --context_->depth_ > 0)
        return;
    context_->FreeBuried();
    if (context_->init_count_ == 0 && context_ != thread_context)
        delete context_;
}

void DeleteQObjectLater(QObject* object)
{
    if (!object)
        return;
    object->disconnect();
    object->deleteLater();
}

}  // namespace platform::net
