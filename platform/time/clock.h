#pragma once
// The one clock behind GetTickCount, Sleep, window timers and network timers, and the
// timer scheduler that runs callbacks on a thread's event loop when that clock reaches a
// deadline.
//
// Normally the clock is the machine's monotonic clock. A test installs a VirtualClock: from
// then on time moves only when the test advances it, so behaviour measured in tens of
// seconds runs in no time.
//
// Sleep under a VirtualClock, the rule that keeps tests free of deadlocks:
//  - on the thread that owns the VirtualClock (the test's thread), Sleep moves virtual time
//    forward by its argument without running timers (Sleep dispatches nothing; due timers run
//    at the next Advance);
//  - on any other thread, Sleep returns at once, after yielding the processor, and leaves
//    virtual time alone; VirtualClock::WorkerSleepTotal() adds up what such threads asked for.
//  So a test may block waiting for a worker that sleeps, and the worker always gets through.

#include "platform/core/win32_types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

// Milliseconds on the clock, as 32 bits that wrap about every 49.7 days.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

namespace platform {

// Milliseconds on the clock, 64 bits: never wraps. GetTickCount() is its low 32 bits.
uint64_t NowMs();

using TimerId = uint64_t;

// Runs `callback` once on the calling thread's event loop when NowMs() reaches deadline_ms
// (at once, from the event loop, when it already has). Timers due at the same moment run in
// the order they were scheduled. The calling thread needs a Qt event loop (the UI thread does).
TimerId ScheduleTimerAt(uint64_t deadline_ms, std::function<void()> callback);
TimerId ScheduleTimerAfter(uint64_t delay_ms, std::function<void()> callback);

// Cancels a pending timer; true when it was pending. After CancelTimer returns on the timer's
// own thread, its callback never runs. Cancelling an unknown or finished id does nothing.
bool CancelTimer(TimerId id);

// Test clock: installs itself for its lifetime (one at a time) on the constructing thread,
// which owns it. Timers pending when it is installed or removed keep their remaining time.
// Threads that call Sleep or GetTickCount must have ended before it goes.
class VirtualClock {
public:
    // start_ms may be set just below 2^32 to let GetTickCount wrap during a test.
    explicit VirtualClock(uint64_t start_ms = 0);
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    uint64_t Now() const;

    // Moves time forward by `ms`, stopping at every due timer's deadline in deadline order and
    // running it: on this thread directly, a timer of another thread is posted to that
    // thread's event loop. Timers scheduled by the callbacks that fall due within the step
    // run too. Owner thread only.
    void Advance(uint64_t ms);

    // Milliseconds that threads other than the owner asked to Sleep.
    uint64_t WorkerSleepTotal() const;

    // Called by Sleep while this clock is installed.
    void OnSleep(DWORD milliseconds);

private:
    std::atomic<uint64_t> now_;
    std::atomic<uint64_t> worker_sleep_total_{0};
    std::thread::id owner_;
};

}  // namespace platform
