/*
 * Reads and writes a connection's options by numeric code through untyped pointers, using memcpy
 * so that the caller's buffer needs no alignment; 0 means done, -1 refused.
 */
#include "ConnectionOptions.h"

#include "Network.h"

#include <cstring>

namespace platform::net {

int ConnectionOptions::Set(uint32_t code, const void* value)
{
    switch (code) {
    case NET_OPT_MEDIA_MODE_RESET:
        media_mode = 0;
        return 0;
    case NET_OPT_MEDIA_MODE: {
        if (!value)
            return -1;
        uint32_t mode = 0;
        std::memcpy(&mode, value, sizeof mode);
        // A mode of 3 or more is refused before the store, so the old mode stays.
        if (mode > 2)
            return -1;
        media_mode = mode;
        return 0;
    }
    default:
        return -1;
    }
}

int ConnectionOptions::Get(uint32_t code, void* out, const sockaddr_in* peer) const
{
    if (!out)
        return -1;
    switch (code) {
    case NET_OPT_MEDIA_MODE:
        std::memcpy(out, &media_mode, sizeof media_mode);
        return 0;
    case NET_OPT_PEER_ADDRESS_PTR:
        if (!peer)
            return -1;
        // Copies the pointer itself, not the address: the caller may use it only while the peer
        // structure lives.
        std::memcpy(out, &peer, sizeof peer);
        return 0;
    case NET_OPT_PEER_ADDRESS:
        if (!peer)
            return -1;
        static_assert(sizeof(sockaddr_in) == 16);
        std::memcpy(out, peer, sizeof *peer);
        return 0;
    default:
        return -1;
    }
}

}  // namespace platform::net
