/*
 * Lists the machine's IPv4 addresses and finds the interface that holds a given one. Both walk the
 * kernel's list through ForEachIPv4, but only the listing can be replaced by an injected source;
 * InterfaceOfAddress asks the real interfaces regardless.
 */
#include "LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <mutex>

namespace platform {

namespace {

std::mutex source_mutex;
std::function<std::vector<uint32_t>()> injected_source;

// The visitor returns false to stop the walk. Entries are freed afterwards, so it must copy what
// it keeps.
template <typename Visit>
void ForEachIPv4(Visit visit)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (!visit(*entry, ntohl(address->sin_addr.s_addr)))
            break;
    }
    freeifaddrs(list);
}

std::vector<uint32_t> InterfaceAddresses()
{
    std::vector<uint32_t> addresses;
    ForEachIPv4([&](const ifaddrs& entry, uint32_t ipv4) {
        const bool usable = (entry.ifa_flags & IFF_UP) && !(entry.ifa_flags & IFF_LOOPBACK) && ipv4 != 0 &&
                            (ipv4 >> 24) != 127;
        if (usable)
            addresses.push_back(ipv4);
        return true;
    });
    return addresses;
}

}  // namespace

std::vector<uint32_t> LocalIPv4Addresses()
{
    std::function<std::vector<uint32_t>()> source;
    {
        // The source is copied under the lock and called outside it, so that it may itself call
        // SetLocalIPv4AddressSource without deadlock.
        std::lock_guard<std::mutex> lock(source_mutex);
        source = injected_source;
    }
    return source ? source() : InterfaceAddresses();
}

void SetLocalIPv4AddressSource(std::function<std::vector<uint32_t>()> source)
{
    std::lock_guard<std::mutex> lock(source_mutex);
    injected_source = std::move(source);
}

bool InterfaceOfAddress(uint32_t ipv4, std::string& name, unsigned& index)
{
    bool found = false;
    ForEachIPv4([&](const ifaddrs& entry, uint32_t address) {
        if (address != ipv4)
            return true;
        name = entry.ifa_name;
        index = if_nametoindex(entry.ifa_name);
        // Index 0 means the lookup failed; name is already overwritten then, although the result
        // is false.
        found = index != 0;
        return false;
    });
    return found;
}

}  // namespace platform
