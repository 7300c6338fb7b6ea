#include "platform/windows/event_loop.h"

#include "platform/core/dispatch_guard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {

void ProcessEvents(uint32_t ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms == 0) {
        // Outside a running loop the toolkit keeps what the caller itself handed to the loop to
        // free until some loop runs; a running loop would have freed it by now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ProcessEventsUntil(const std::function<bool()>& done, uint32_t timeout_ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(std::chrono::milliseconds(timeout_ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

void PostToUiThread(std::function<void()> task)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [task = std::move(task)] { detail::RunGuarded(task); }, Qt::QueuedConnection);
}

void RunAfterRealTime(uint32_t ms, std::function<void()> task)
{
    QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer,
                       [task = std::move(task)] { detail::RunGuarded(task); });
}

}  // namespace platform
