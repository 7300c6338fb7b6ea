#pragma once

// The keep-alive every TCP connection of the library gets (see Network.h, "Dead peers").

#include <cstdint>

namespace platform::net {

struct KeepAlive {
    uint32_t idle_seconds;
    uint32_t interval_seconds;
    uint32_t count;
};

void SetKeepAlive(const KeepAlive& values);
// Turns keep-alive on for a TCP socket, with the values set last.
void ApplyKeepAlive(int fd);

}  // namespace platform::net
