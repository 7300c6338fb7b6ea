/*
 * Converts IPv4 addresses between dotted text and host-order numbers and resolves host names, with
 * 0 standing for no address. A name goes to the injected resolver if one is set, else to the
 * system; the numbers found become text, and the single-address calls parse the first one back.
 * The resolver is shared by all threads behind one lock, while the text buffer is per thread.
 */
#include "AddressHelpers.h"

#include "TLib/DeviceId.h"
#include "platform/net/LocalAddresses.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstdio>
#include <mutex>

namespace ServerConn {

namespace {

bool SystemResolve(const std::string& host, std::vector<uint32_t>& addresses)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || result == nullptr)
        return false;
    for (const addrinfo* entry = result; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || entry->ai_addr == nullptr)
            continue;
        addresses.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr));
    }
    freeaddrinfo(result);
    return true;
}

std::mutex& ResolverLock()
{
    static std::mutex lock;
    return lock;
}

HostResolver& InjectedResolver()
{
    static HostResolver resolver;
    return resolver;
}

}  // namespace

uint32_t IpStringToHostLong(const std::string& text)
{
    if (text.empty())
        return 0;
    const in_addr_t address = inet_addr(text.c_str());
    if (address == INADDR_NONE)
        return 0;
    return ntohl(address);
}

uint32_t IpTextToHostLong(const char* text)
{
    return text == nullptr ? 0 : IpStringToHostLong(text);
}

void SetHostResolver(HostResolver resolver)
{
    const std::lock_guard<std::mutex> hold(ResolverLock());
    InjectedResolver() = std::move(resolver);
}

bool ResolveHostAddressList(const std::string& host, std::vector<std::string>& list)
{
    if (host.empty())
        return false;
    // Copied under the lock but called outside it, so a slow lookup blocks no other thread and a
    // resolver may itself call SetHostResolver.
    HostResolver resolver;
    {
        const std::lock_guard<std::mutex> hold(ResolverLock());
        resolver = InjectedResolver();
    }
    std::vector<uint32_t> addresses;
    if (!(resolver ? resolver(host, addresses) : SystemResolve(host, addresses)))
        return false;
    // Cleared only after success: a failed lookup leaves the caller's entries as they were. The
    // list can still end up empty with a true result.
    list.clear();
    for (const uint32_t address : addresses)
        if (address != 0)
            list.push_back(HostLongToIpString(address));
    return true;
}

bool GetLocalIpList(std::vector<std::string>& list)
{
    list.clear();
    for (const uint32_t address : platform::LocalIPv4Addresses())
        if (address != 0)
            list.push_back(HostLongToIpString(address));
    return true;
}

uint32_t ResolveHostToHostLong(const std::string& host)
{
    std::vector<std::string> list;
    if (!ResolveHostAddressList(host, list) || list.empty())
        return 0;
    return IpStringToHostLong(list.front());
}

uint32_t ResolveHostTextToHostLong(const char* host)
{
    return host == nullptr ? 0 : ResolveHostToHostLong(host);
}

const char* HostLongToIpCStr(uint32_t address)
{
    if (address == 0)
        return nullptr;
    thread_local char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                  address & 0xFF);
    return text;
}

const char* HostLongToIpText(uint32_t address)
{
    return HostLongToIpCStr(address);
}

std::string HostLongToIpString(uint32_t address)
{
    const char* text = HostLongToIpCStr(address);
    return text == nullptr ? std::string() : std::string(text);
}

uint32_t GetDeviceIdNumber(const char* deviceId)
{
    return deviceId == nullptr ? 0 : DeviceIdToNumber(deviceId);
}

}  // namespace ServerConn
