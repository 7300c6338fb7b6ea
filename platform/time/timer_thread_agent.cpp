/*
 * Turns the scheduler's earliest deadline for one thread into a single-shot Qt timer. Each wake-up
 * runs what is due and then rearms, since the timer does not repeat by itself.
 */
#include "platform/time/timer_thread_agent.h"

#include "platform/time/clock_source.h"
#include "platform/core/dispatch_guard.h"
#include "platform/time/timer_scheduler.h"

#include <QThread>

#include <algorithm>
#include <limits>

namespace platform::detail {

TimerThreadAgent::TimerThreadAgent()
{
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake_, &QTimer::timeout, this, [this] {
        RunGuarded([this] { TimerScheduler::Instance().RunDue(thread()); });
        Rearm();
    });
}

void TimerThreadAgent::Rearm()
{
    uint64_t deadline = 0;
    if (InstalledVirtualClock() || !TimerScheduler::Instance().EarliestFor(thread(), deadline)) {
        wake_.stop();
        return;
    }
    const uint64_t now = MonotonicNowMs();
    const uint64_t wait = deadline > now ? deadline - now : 0;
    // QTimer takes an int, so waits are capped at about 24.8 days. A longer one wakes early, finds
    // nothing due and is rearmed for the rest.
    wake_.start(static_cast<int>(std::min<uint64_t>(wait, std::numeric_limits<int>::max())));
}

}  // namespace platform::detail
