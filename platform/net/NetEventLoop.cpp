/*
 * Lets code without a running Qt loop have its events handled: it creates an application object if
 * none exists, then pumps the calling thread's events until a condition holds or time runs out.
 */
#include "NetEventLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace platform::net {

void EnsureEventLoop()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "rivozor";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
}

bool ProcessEventsUntil(const std::function<bool()>& done, uint32_t timeout_ms)
{
    QDeadlineTimer deadline(static_cast<qint64>(timeout_ms));
    // Wakes the waiting loop now and then, so that the deadline is looked at.
    QTimer tick;
    tick.start(5);
    // The condition is tested before the deadline, so one already true succeeds even with time-out
    // 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void ProcessEventsFor(uint32_t milliseconds)
{
    ProcessEventsUntil([] { return false; }, milliseconds);
}

void ProcessPendingEvents()
{
    QCoreApplication::processEvents();
}

}  // namespace platform::net
