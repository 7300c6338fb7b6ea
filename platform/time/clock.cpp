/*
 * Supplies the time and the sleep, from the installed VirtualClock when there is one and from the
 * system otherwise. One atomic pointer decides, and each call loads it once and uses that result
 * throughout.
 */
#include "platform/time/clock.h"

#include "platform/time/clock_source.h"

#include <chrono>
#include <time.h>

namespace platform::detail {

namespace {
std::atomic<VirtualClock*> g_virtual_clock{nullptr};
}

uint64_t MonotonicNowMs()
{
    // CLOCK_MONOTONIC counts from boot, as the tick count does.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Nanoseconds round down to whole milliseconds: 12 s and 345,678,901 ns give 12345.
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

VirtualClock* InstalledVirtualClock()
{
    return g_virtual_clock.load(std::memory_order_acquire);
}

bool InstallVirtualClock(VirtualClock* clock, VirtualClock* expected)
{
    // Swaps only when the current pointer equals `expected`: null to install, the clock itself to
    // remove. One clock therefore cannot displace another.
    return g_virtual_clock.compare_exchange_strong(expected, clock, std::memory_order_acq_rel);
}

}  // namespace platform::detail

namespace platform {

uint64_t NowMs()
{
    if (VirtualClock* v = detail::InstalledVirtualClock())
        return v->Now();
    return detail::MonotonicNowMs();
}

}  // namespace platform

DWORD GetTickCount()
{
    // Truncation makes the wrap: 2^32 + 5 reads as 5.
    return static_cast<DWORD>(platform::NowMs());
}

void Sleep(DWORD milliseconds)
{
    if (platform::VirtualClock* v = platform::detail::InstalledVirtualClock()) {
        v->OnSleep(milliseconds);
        return;
    }
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
