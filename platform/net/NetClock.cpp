/*
 * Supplies the current millisecond clock: one the program installed, or else a per-thread clock
 * built on single-shot QTimers. The virtual clock keeps its callbacks in a map sorted by deadline
 * and runs them only inside Advance. Both forget a timer before calling its callback, so a
 * callback may cancel its own id or schedule again.
 */
#include "NetClock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <unordered_map>

namespace platform::net {

namespace {

class SystemNetClock : public NetClock {
public:
    uint32_t Now() override
    {
        // One start time serves every thread, so ticks taken on different threads can be compared.
        static QElapsedTimer since_start = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        // A tick that starts above zero, like the system's, and wraps after 49.7 days.
        return static_cast<uint32_t>(since_start.elapsed() + 1000);
    }

    TimerId Schedule(uint32_t delay, std::function<void()> callback) override
    {
        const TimerId id = next_id_++;
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, callback = std::move(callback)] {
            auto found = timers_.find(id);
            if (found == timers_.end())
                return;
            // The timer is still emitting its signal here, and its connection holds the running
            // lambda, so it is freed later, from the event loop.
            found->second->deleteLater();
            timers_.erase(found);
            callback();
        });
        timers_.emplace(id, timer);
        // QTimer takes a signed int, so longer delays are cut to about 24.8 days.
        timer->start(static_cast<int>(delay > 0x7FFFFFFF ? 0x7FFFFFFF : delay));
        return id;
    }

    void Cancel(TimerId id) override
    {
        auto found = timers_.find(id);
        if (found == timers_.end())
            return;
        found->second->stop();
        found->second->deleteLater();
        timers_.erase(found);
    }

private:
    TimerId next_id_ = 1;
    std::unordered_map<TimerId, QTimer*> timers_;
};

// One system clock per thread: a QTimer belongs to the thread that made it.
SystemNetClock& ThreadSystemClock()
{
    thread_local SystemNetClock clock;
    return clock;
}

// Not owned: an installed clock must outlive its use here.
NetClock* installed_clock = nullptr;

}  // namespace

NetClock& CurrentClock()
{
    return installed_clock ? *installed_clock : ThreadSystemClock();
}

void SetCurrentClock(NetClock* clock)
{
    installed_clock = clock;
}

NetClock::TimerId VirtualNetClock::Schedule(uint32_t delay, std::function<void()> callback)
{
    const TimerId id = next_id_++;
    // Deadlines are 64-bit and keep growing where the 32-bit Now() wraps.
    timers_.emplace(std::make_pair(now_ + delay, id), std::move(callback));
    return id;
}

void VirtualNetClock::Cancel(TimerId id)
{
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first.second == id) {
            timers_.erase(it);
            return;
        }
    }
}

void VirtualNetClock::Advance(uint32_t milliseconds)
{
    const uint64_t end = now_ + milliseconds;
    // The earliest entry is looked up afresh each round, so newly scheduled callbacks count too:
    // from 1000, Advance(20) runs one due at 1010, and another it schedules 10 ms ahead, at 1020.
    while (!timers_.empty() && timers_.begin()->first.first <= end) {
        auto first = timers_.begin();
        now_ = first->first.first;
        auto callback = std::move(first->second);
        timers_.erase(first);
        callback();
    }
    now_ = end;
}

}  // namespace platform::net
