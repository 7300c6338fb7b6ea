/*
 * Keeps pending timers in two structures that must change together under mutex_: entries_ finds a
 * timer by id, order_ sorts the same timers by deadline and id. Under the monotonic clock,
 * Schedule arms the calling thread's agent, whose wake-up leads to RunDue. Under a VirtualClock,
 * Advance pulls timers out with TakeEarliestDue and runs them or hands them to Forward. Callbacks
 * run after mutex_ is released, so they may schedule or cancel timers themselves.
 */
#include "platform/time/timer_scheduler.h"

#include "platform/core/dispatch_guard.h"
#include "platform/time/timer_thread_agent.h"

#include <QCoreApplication>
#include <QThread>

#include <vector>

namespace platform::detail {

TimerScheduler& TimerScheduler::Instance()
{
    // Never destroyed: agents and callbacks may still be referenced while statics go away.
    static auto* instance = new TimerScheduler;
    return *instance;
}

TimerId TimerScheduler::Schedule(uint64_t deadline_ms, std::function<void()> callback)
{
    QThread* thread = QThread::currentThread();
    TimerThreadAgent* agent = nullptr;
    TimerId id = 0;
    {
        std::lock_guard lock(mutex_);
        id = next_id_++;
        entries_.emplace(id, Entry{deadline_ms, thread, std::move(callback)});
        order_.emplace(deadline_ms, id);
        agent = AgentFor(thread);
    }
    // Rearm calls EarliestFor, which locks mutex_ itself; calling it inside the block above would
    // deadlock. The agent belongs to the calling thread, so it can be used directly.
    agent->Rearm();
    return id;
}

bool TimerScheduler::Cancel(TimerId id)
{
    std::function<void()> dropped;  // destroyed outside the lock: it may own objects
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(id);
    if (it == entries_.end())
        return false;
    // The order_ key contains the deadline, so it has to be read from the entry before the entry
    // is erased.
    order_.erase({it->second.deadline, id});
    dropped = std::move(it->second.callback);
    entries_.erase(it);
    return true;
}

// Takes one timer per pass and starts again from the front, because the callback may have added or
// cancelled timers and the clock may have moved.
void TimerScheduler::RunDue(QThread* thread)
{
    for (;;) {
        std::function<void()> callback;
        {
            std::lock_guard lock(mutex_);
            const uint64_t now = NowMs();
            auto it = order_.begin();
            // Steps over due timers of other threads. At time 150 on thread B, with A due at 100
            // and B at 120 and 200, it skips 100, runs 120 and stops at 200.
            while (it != order_.end() && it->first <= now && entries_.at(it->second).thread != thread)
                ++it;
            if (it == order_.end() || it->first > now)
                return;
            auto entry = entries_.find(it->second);
            callback = std::move(entry->second.callback);
            // The timer leaves both structures before its callback runs, so cancelling it from
            // inside the callback returns false.
            entries_.erase(entry);
            order_.erase(it);
        }
        callback();
    }
}

bool TimerScheduler::TakeEarliestDue(uint64_t limit, Due& due)
{
    std::lock_guard lock(mutex_);
    // The set's first element is the earliest deadline of any thread; a deadline equal to `limit`
    // counts as due.
    if (order_.empty() || order_.begin()->first > limit)
        return false;
    const auto it = order_.begin();
    auto entry = entries_.find(it->second);
    due = Due{entry->second.deadline, entry->second.thread, std::move(entry->second.callback)};
    entries_.erase(entry);
    order_.erase(it);
    return true;
}

void TimerScheduler::Forward(Due due)
{
    std::lock_guard lock(mutex_);
    // If the thread has been released there is no agent to post to, and the callback is dropped.
    // Holding the lock while posting keeps ReleaseThread from deleting the agent in between.
    const auto agent = agents_.find(due.thread);
    if (agent != agents_.end())
        QMetaObject::invokeMethod(
            agent->second, [callback = std::move(due.callback)] { RunGuarded(callback); }, Qt::QueuedConnection);
}

void TimerScheduler::Rebase(uint64_t old_now, uint64_t new_now)
{
    {
        std::lock_guard lock(mutex_);
        // The deadlines are part of the set's keys, so order_ is rebuilt rather than edited.
        order_.clear();
        for (auto& [id, entry] : entries_) {
            // With old_now 1000 and new_now 0, a deadline of 1500 becomes 500. An overdue one has
            // 0 left and becomes due at new_now, instead of underflowing.
            const uint64_t remaining = entry.deadline > old_now ? entry.deadline - old_now : 0;
            entry.deadline = new_now + remaining;
            order_.emplace(entry.deadline, id);
        }
    }
    RearmAll();
}

void TimerScheduler::RearmAll()
{
    // An agent must be rearmed on its own thread. Other threads get a queued call; this thread's
    // agent is called directly, but only after the lock is released, since Rearm locks it again.
    TimerThreadAgent* own = nullptr;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : agents_) {
            TimerThreadAgent* agent = entry.second;
            if (entry.first == QThread::currentThread())
                own = agent;
            else
                QMetaObject::invokeMethod(agent, [agent] { agent->Rearm(); }, Qt::QueuedConnection);
        }
    }
    if (own)
        own->Rearm();
}

void TimerScheduler::ReleaseThread(QThread* thread)
{
    TimerThreadAgent* agent = nullptr;
    // Collects the callbacks so that they are destroyed after the lock is released; objects they
    // own might call back into the scheduler.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.thread == thread) {
                order_.erase({it->second.deadline, it->first});
                dropped.push_back(std::move(it->second.callback));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        const auto found = agents_.find(thread);
        if (found != agents_.end()) {
            agent = found->second;
            agents_.erase(found);
        }
    }
    delete agent;
}

bool TimerScheduler::EarliestFor(QThread* thread, uint64_t& deadline)
{
    std::lock_guard lock(mutex_);
    // order_ is sorted by deadline, so the first entry of this thread is its earliest.
    for (const auto& [when, id] : order_) {
        if (entries_.at(id).thread == thread) {
            deadline = when;
            return true;
        }
    }
    return false;
}

// Creates the agent on first use. A QObject belongs to the thread that creates it, so this must
// run on `thread` itself, as it does from Schedule.
TimerThreadAgent* TimerScheduler::AgentFor(QThread* thread)
{
    const auto found = agents_.find(thread);
    if (found != agents_.end())
        return found->second;
    auto* agent = new TimerThreadAgent;
    agents_.emplace(thread, agent);
    // The main thread's agent goes with the application; another thread's when it ends.
    const bool main_thread = QCoreApplication::instance() && QCoreApplication::instance()->thread() == thread;
    // Without a context object the lambda runs directly in the thread that emits finished, so the
    // agent is deleted on its own thread.
    if (!main_thread)
        QObject::connect(thread, &QThread::finished, [thread] { TimerScheduler::Instance().ReleaseThread(thread); });
    return agent;
}

}  // namespace platform::detail

namespace platform {

TimerId ScheduleTimerAt(uint64_t deadline_ms, std::function<void()> callback)
{
    return detail::TimerScheduler::Instance().Schedule(deadline_ms, std::move(callback));
}

TimerId ScheduleTimerAfter(uint64_t delay_ms, std::function<void()> callback)
{
    // The delay counts from the clock in force, so under a VirtualClock it is virtual time.
    return ScheduleTimerAt(NowMs() + delay_ms, std::move(callback));
}

bool CancelTimer(TimerId id)
{
    return detail::TimerScheduler::Instance().Cancel(id);
}

}  // namespace platform
