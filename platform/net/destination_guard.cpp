/*
 * Decides whether an outgoing IPv4 address may be used. While the guard is off everything passes;
 * once enabled, loopback passes, and a subnet named in the environment also admits itself and
 * multicast. A refusal is reported to the handler, which shares one mutex with the switch.
 */
#include "platform/net/destination_guard.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <mutex>
#include <optional>

namespace platform {

namespace {

std::mutex g_mutex;
bool g_enabled = false;
DestinationRefusedHandler g_handler;

struct Subnet {
    uint32_t base;
    uint32_t mask;
};

// Read again at each check that gets past loopback. A missing or malformed value leaves only
// loopback allowed.
std::optional<Subnet> LabSubnet()
{
    const char* text = std::getenv("RIVOZOR_LAB_SUBNET");
    if (!text)
        return std::nullopt;
    const std::string value(text);
    const auto slash = value.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    in_addr addr{};
    if (inet_pton(AF_INET, value.substr(0, slash).c_str(), &addr) != 1)
        return std::nullopt;
    char* end = nullptr;
    // With nothing after the slash strtol gives 0, which the lower bound rejects.
    const long bits = std::strtol(value.c_str() + slash + 1, &end, 10);
    // A lab wider than a /8 would not be a lab.
    if (*end != '\0' || bits < 8 || bits > 32)
        return std::nullopt;
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> bits);
    return Subnet{ntohl(addr.s_addr) & mask, mask};
}

bool Allowed(uint32_t address)
{
    if ((address >> 24) == 127)
        return true;
    const auto lab = LabSubnet();
    if (!lab)
        return false;
    const bool multicast = (address >> 28) == 0xE;
    return (address & lab->mask) == lab->base || multicast;
}

std::string DottedText(uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace

void EnableDestinationGuard(DestinationRefusedHandler on_refused)
{
    std::lock_guard lock(g_mutex);
    g_enabled = true;
    g_handler = std::move(on_refused);
}

void DisableDestinationGuard()
{
    std::lock_guard lock(g_mutex);
    g_enabled = false;
    g_handler = nullptr;
}

bool CheckDestination(uint32_t ipv4_host_order)
{
    DestinationRefusedHandler handler;
    {
        std::lock_guard lock(g_mutex);
        if (!g_enabled || Allowed(ipv4_host_order))
            return true;
        // Copied out and called after the lock is released, so the handler may itself enable or
        // disable the guard without deadlock.
        handler = g_handler;
    }
    if (handler)
        handler("destination guard: refused a connect or send to " + DottedText(ipv4_host_order) +
                ", outside 127.0.0.0/8 and the lab subnet");
    return false;
}

}  // namespace platform
