#pragma once
// The process-wide table of pending clock timers behind ScheduleTimerAt/CancelTimer.
// Each timer belongs to the thread that scheduled it; a per-thread agent object on that
// thread's event loop wakes for the earliest deadline while the monotonic clock is in force.

#include "platform/time/clock.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>

class QThread;

namespace platform::detail {

class TimerThreadAgent;

class TimerScheduler {
public:
    static TimerScheduler& Instance();

    TimerId Schedule(uint64_t deadline_ms, std::function<void()> callback);
    bool Cancel(TimerId id);

    // Runs, on the calling thread, every timer of that thread that is due on the clock now.
    void RunDue(QThread* thread);

    // Virtual clock: takes the earliest timer of any thread that is due at or before
    // `limit`; false when there is none. The caller runs or forwards it.
    struct Due {
        uint64_t deadline;
        QThread* thread;
        std::function<void()> callback;
    };
    bool TakeEarliestDue(uint64_t limit, Due& due);
    // Posts a taken timer's callback to its thread's event loop.
    void Forward(Due due);

    // The clock changed from `old_now` to `new_now`: pending timers keep their remaining time.
    void Rebase(uint64_t old_now, uint64_t new_now);

    // The thread is ending (or the application going): drops its timers and its agent.
    void ReleaseThread(QThread* thread);

    // Earliest deadline among `thread`'s timers, if any.
    bool EarliestFor(QThread* thread, uint64_t& deadline);

private:
    TimerScheduler() = default;
    TimerThreadAgent* AgentFor(QThread* thread);  // mutex_ held
    void RearmAll();

    struct Entry {
        uint64_t deadline;
        QThread* thread;
        std::function<void()> callback;
    };
    std::mutex mutex_;
    TimerId next_id_ = 1;
    std::map<TimerId, Entry> entries_;
    std::set<std::pair<uint64_t, TimerId>> order_;  // ids grow, so equal deadlines keep their order
    std::map<QThread*, TimerThreadAgent*> agents_;
};

}  // namespace platform::detail
