#pragma once
// Running and feeding the calling thread's event loop.

#include <cstdint>
#include <functional>

namespace platform {

// Dispatches the calling thread's pending events, then keeps dispatching for `ms` of real
// time (0: only what is pending, objects handed to the loop to free among it).
void ProcessEvents(uint32_t ms = 0);

// Dispatches events until `done` returns true or `timeout_ms` of real time pass; returns done().
bool ProcessEventsUntil(const std::function<bool()>& done, uint32_t timeout_ms);

// Runs `task` on the UI thread's event loop (the application's thread), from any thread, in
// the order posted.
void PostToUiThread(std::function<void()> task);

// Runs `task` on the calling thread's event loop once `ms` of real time have passed: never on
// the project's clock, which tests drive by hand. For a test's peer that is slow in fact.
void RunAfterRealTime(uint32_t ms, std::function<void()> task);

}  // namespace platform
