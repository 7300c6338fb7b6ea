#pragma once

// The network lab's subnet (scripts/netlab), which the simulators may listen in besides 127.x.

#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace simlab {

// True when `address` (host order) lies in RIVOZOR_LAB_SUBNET ("a.b.c.d/n"); false without it.
inline bool InLabSubnet(uint32_t address)
{
    const char* subnet = std::getenv("RIVOZOR_LAB_SUBNET");
    if (subnet == nullptr)
        return false;
    const std::string text = subnet;
    const auto slash = text.find('/');
    in_addr base{};
    if (slash == std::string::npos || inet_pton(AF_INET, text.substr(0, slash).c_str(), &base) != 1)
        return false;
    const int length = std::atoi(text.c_str() + slash + 1);
    if (length < 8 || length > 32)
        return false;
    const uint32_t mask = length == 32 ? ~0u : ~(~0u >> length);
    return (address & mask) == (ntohl(base.s_addr) & mask);
}

}  // namespace simlab
