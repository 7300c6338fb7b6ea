#pragma once

// Running the calling thread's event loop where no window does it: tests and tools.

#include <cstdint>
#include <functional>

namespace platform::net {

// Makes the process's core application object when there is none yet.
void EnsureEventLoop();
// Processes events until done() is true or timeout_ms passed; answers done().
bool ProcessEventsUntil(const std::function<bool()>& done, uint32_t timeout_ms);
void ProcessEventsFor(uint32_t milliseconds);
// Handles what is ready now, without waiting.
void ProcessPendingEvents();

}  // namespace platform::net
