#pragma once

#include <cstdint>

// How an endpoint sends a packet: over its connection or the search's multicast group.
enum NVRSendMode : uint8_t {
    AUTO = 0,
    UNIC = 1,
    MULT = 2,
};
