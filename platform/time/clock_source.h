#pragma once
// Which clock is in force: the monotonic clock, or an installed VirtualClock.

#include <cstdint>

namespace platform {
class VirtualClock;
}

namespace platform::detail {

uint64_t MonotonicNowMs();
VirtualClock* InstalledVirtualClock();
// Installs `clock` (null restores the monotonic clock); returns false when another one is
// installed already.
bool InstallVirtualClock(VirtualClock* clock, VirtualClock* expected);

}  // namespace platform::detail
