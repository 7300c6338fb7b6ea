/*
 * Decides whether a host-order IPv4 address may be contacted. The on/off switch is read from the
 * environment once, at first use, and then follows SetDestinationGuard; the lab subnet is read
 * again at each check that gets past the switch and loopback.
 */
#include "NetDestinationGuard.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::net {

namespace {

bool GuardFromEnvironment()
{
    const char* value = std::getenv("RIVOZOR_DESTINATION_GUARD");
    return value && std::strcmp(value, "1") == 0;
}

std::atomic<bool>& GuardOn()
{
    static std::atomic<bool> on{GuardFromEnvironment()};
    return on;
}

// The lab's /24 as a host-order network, 0 when no lab is named.
uint32_t LabSubnet()
{
    const char* value = std::getenv("RIVOZOR_LAB_SUBNET");
    if (!value)
        return 0;
    std::string text(value);
    const auto slash = text.find('/');
    if (slash == std::string::npos || text.substr(slash) != "/24")
        return 0;
    in_addr address{};
    if (inet_pton(AF_INET, text.substr(0, slash).c_str(), &address) != 1)
        return 0;
    return ntohl(address.s_addr) & 0xFFFFFF00u;
}

}  // namespace

bool DestinationAllowed(uint32_t ipv4)
{
    if (!GuardOn().load())
        return true;
    if ((ipv4 >> 24) == 127)
        return true;
    const uint32_t lab = LabSubnet();
    if (lab != 0 && ((ipv4 & 0xFFFFFF00u) == lab || (ipv4 >> 28) == 0xE))
        return true;
    std::fprintf(stderr, "destination guard: refused %u.%u.%u.%u\n", ipv4 >> 24, (ipv4 >> 16) & 0xFF,
                 (ipv4 >> 8) & 0xFF, ipv4 & 0xFF);
    return false;
}

void SetDestinationGuard(bool on)
{
    GuardOn().store(on);
}

}  // namespace platform::net
