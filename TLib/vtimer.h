#pragma once

#include <cstdint>

// Periodic callbacks without owning a window: each vtimer owns one hidden window and runs the
// platform's window timers on it. Callbacks come on the creating thread, from its message loop,
// never from inside start, kill or restart. All calls belong on the creating thread.

class vtimersink
{
public:
    virtual void on_timer(uint32_t id) = 0;

protected:
    ~vtimersink() = default;
};

class vtimer
{
public:
    // Starts a periodic timer calling sink->on_timer(id) every period_ms; ids run 100, 101, ...
    // per vtimer and are never reused. The sink is not owned and must outlive the timer.
    virtual uint32_t start(vtimersink* sink, uint32_t period_ms) = 0;
    // Stops the timer and forgets its sink; an unknown id does nothing.
    virtual void kill(uint32_t id) = 0;
    // Re-arms the timer with a new period, counting from now; non-zero on success. A killed id
    // stays without a sink, so re-arming it yields no callback.
    virtual uintptr_t restart(uint32_t id, uint32_t period_ms) = 0;

protected:
    ~vtimer() = default;  // destroyed only through DestroyVTimer
};

// Null when the hidden window cannot be made.
vtimer* CreateVTimer();
// Stops every timer of the vtimer and frees it; null is ignored. Safe from inside on_timer.
void DestroyVTimer(vtimer* timer);
