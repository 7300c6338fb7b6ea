/*
 * Implements the test clock: an atomic time that moves by Advance or by the owner's Sleep.
 * Installing and removing it rebases the scheduler's pending timers between real and virtual time.
 */
#include "platform/time/clock.h"

#include "platform/time/clock_source.h"
#include "platform/time/timer_scheduler.h"

#include <QThread>

#include <stdexcept>

namespace platform {

VirtualClock::VirtualClock(uint64_t start_ms) : now_(start_ms), owner_(std::this_thread::get_id())
{
    const uint64_t real_now = detail::MonotonicNowMs();
    // Installed before Rebase, so that the rearming it triggers sees the virtual clock and stops
    // the real wake-ups. If another clock is installed, the throw leaves it and the timers
    // untouched.
    if (!detail::InstallVirtualClock(this, nullptr))
        throw std::logic_error("a virtual clock is installed already");
    detail::TimerScheduler::Instance().Rebase(real_now, start_ms);
}

VirtualClock::~VirtualClock()
{
    // Removed before Rebase; otherwise the agents would still see a virtual clock and leave their
    // wake-ups stopped.
    detail::InstallVirtualClock(nullptr, this);
    detail::TimerScheduler::Instance().Rebase(now_.load(), detail::MonotonicNowMs());
}

uint64_t VirtualClock::Now() const
{
    return now_.load(std::memory_order_acquire);
}

void VirtualClock::Advance(uint64_t ms)
{
    if (std::this_thread::get_id() != owner_)
        throw std::logic_error("VirtualClock::Advance off its owner thread");
    auto& scheduler = detail::TimerScheduler::Instance();
    const uint64_t target = Now() + ms;
    detail::TimerScheduler::Due due;
    while (scheduler.TakeEarliestDue(target, due)) {
        // A callback may Sleep and push time past later deadlines, and time must not go back. In
        // Advance(100) from 0, a timer at 30 that sleeps 100 leaves the clock at 130; one at 50
        // then runs at 130, and the final target of 100 is ignored.
        if (due.deadline > Now())
            now_.store(due.deadline, std::memory_order_release);
        if (due.thread == QThread::currentThread())
            due.callback();
        else
            scheduler.Forward(std::move(due));
    }
    if (target > Now())
        now_.store(target, std::memory_order_release);
}

uint64_t VirtualClock::WorkerSleepTotal() const
{
    return worker_sleep_total_.load();
}

void VirtualClock::OnSleep(DWORD milliseconds)
{
    if (std::this_thread::get_id() == owner_) {
        now_.fetch_add(milliseconds, std::memory_order_acq_rel);
        return;
    }
    worker_sleep_total_.fetch_add(milliseconds);
    std::this_thread::yield();
}

}  // namespace platform
