#pragma once

// The options every connection answers, TCP or UDP alike (their meaning is in Network.h).

#include <netinet/in.h>

#include <cstdint>

namespace platform::net {

struct ConnectionOptions {
    uint32_t media_mode = 0;

    int Set(uint32_t code, const void* value);
    // peer is null while the connection has none.
    int Get(uint32_t code, void* out, const sockaddr_in* peer) const;
};

}  // namespace platform::net
