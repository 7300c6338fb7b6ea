/*
 * Builds periodic window timers from single scheduled ticks: SetTimer schedules the first, and
 * each valid Tick schedules its successor before it calls the timer procedure or the window
 * procedure. The timer entries live in the window's record and are read and changed under the
 * registry lock. A generation number ties a scheduled tick to the setting that made it, so a late
 * tick of a replaced timer does nothing.
 */
#include "platform/time/clock.h"
#include "platform/core/last_error.h"
#include "platform/windows/window.h"
#include "platform/windows/window_registry.h"

#include <QThread>

#include <algorithm>

namespace platform::detail {

namespace {

constexpr UINT kMinimumPeriod = 10;
// Longer periods are cut to this, about 24.8 days in milliseconds.
constexpr UINT kMaximumPeriod = 0x7FFFFFFF;
uint64_t g_next_generation = 1;  // under the registry lock

void Tick(HWND window, UINT_PTR id, uint64_t generation, uint64_t deadline);

// The callback holds the handle rather than the record, so a destroyed window is simply not found,
// and it carries the time the tick was due, so lateness does not add up.
TimerId ScheduleTick(HWND window, UINT_PTR id, uint64_t generation, uint64_t deadline)
{
    return ScheduleTimerAt(deadline, [=] { Tick(window, id, generation, deadline); });
}

void Tick(HWND window, UINT_PTR id, uint64_t generation, uint64_t deadline)
{
    TIMERPROC proc = nullptr;
    {
        auto& registry = WindowRegistry::Instance();
        auto lock = registry.Lock();
        WindowRecord* record = registry.Find(window);
        if (!record)
            return;
        const auto timer = record->timers.find(id);
        if (timer == record->timers.end() || timer->second.generation != generation)
            return;
        // The next tick is due one period after this one; after a stall the count restarts
        // from now instead of delivering the missed ticks in a burst.
        const uint64_t now = NowMs();
        uint64_t next = deadline + timer->second.period_ms;
        // With a period of 100 and a deadline of 1000, a tick run at 1030 sets the next for 1100;
        // one run at 1250 finds 1100 already past and sets 1350.
        if (next <= now)
            next = now + timer->second.period_ms;
        // Stored before the procedure runs, so a KillTimer or SetTimer made inside it cancels the
        // tick that is really pending.
        timer->second.scheduled = ScheduleTick(window, id, generation, next);
        proc = timer->second.proc;
    }
    if (proc)
        proc(window, WM_TIMER, id, GetTickCount());
    else
        CallWindowProcedure(window, WM_TIMER, id, 0);
}

}  // namespace

void CancelWindowTimers(WindowRecord& record)
{
    for (const auto& [id, timer] : record.timers)
        CancelTimer(timer.scheduled);
    record.timers.clear();
}

}  // namespace platform::detail

using platform::detail::WindowRecord;
using platform::detail::WindowRegistry;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC timer_proc)
{
    auto& registry = WindowRegistry::Instance();
    auto lock = registry.Lock();
    WindowRecord* record = registry.Find(window);
    if (!record || record->destroying) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (record->thread != QThread::currentThread()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    const UINT period = std::clamp(elapse_ms, platform::detail::kMinimumPeriod, platform::detail::kMaximumPeriod);
    const auto existing = record->timers.find(id);
    if (existing != record->timers.end())
        platform::CancelTimer(existing->second.scheduled);
    // A fresh number even for the same id, in case the old tick can no longer be cancelled.
    const uint64_t generation = platform::detail::g_next_generation++;
    const platform::TimerId scheduled =
        platform::detail::ScheduleTick(window, id, generation, platform::NowMs() + period);
    record->timers[id] = platform::detail::WindowTimer{scheduled, period, timer_proc, generation};
    // Zero reports failure, so a timer with id 0 returns 1 but stays stored, and ticks, under 0.
    return id != 0 ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    auto& registry = WindowRegistry::Instance();
    auto lock = registry.Lock();
    WindowRecord* record = registry.FindOrFail(window);
    if (!record)
        return FALSE;
    const auto timer = record->timers.find(id);
    if (timer == record->timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    platform::CancelTimer(timer->second.scheduled);
    record->timers.erase(timer);
    return TRUE;
}
