#pragma once

// IPv4 socket addresses from host-order numbers, and back.

#include <netinet/in.h>

#include <cstdint>

namespace platform::net {

inline sockaddr_in MakeSocketAddress(uint32_t ipv4, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(ipv4);
    return address;
}

inline bool SameSocketAddress(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

}  // namespace platform::net
