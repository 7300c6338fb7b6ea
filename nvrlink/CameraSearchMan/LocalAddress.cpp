/*
 * Lists the machine's IPv4 addresses and turns text into one; the count and index calls each ask
 * the platform layer again, so an index need not match an earlier count.
 */
#include "LocalAddress.h"

#include "platform/net/LocalAddresses.h"
#include "platform/net/winsock.h"

#include <netdb.h>

std::vector<uint32_t> GetLocalAddressList()
{
    return platform::LocalIPv4Addresses();
}

uint32_t GetLocalAddressCount()
{
    return static_cast<uint32_t>(GetLocalAddressList().size());
}

uint32_t GetLocalAddress(uint32_t index)
{
    const std::vector<uint32_t> list = GetLocalAddressList();
    return index < list.size() ? list[index] : 0;
}

uint32_t ResolveIPv4(const std::string& text)
{
    in_addr dotted{};
    if (::inet_pton(AF_INET, text.c_str(), &dotted) == 1)
        return ntohl(dotted.s_addr);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (!text.empty() && ::getaddrinfo(text.c_str(), nullptr, &hints, &found) == 0 && found != nullptr) {
        // Copied out before freeaddrinfo releases the node; the AF_INET hint is what makes the
        // cast to sockaddr_in valid.
        const uint32_t ipv4 = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
        ::freeaddrinfo(found);
        return ipv4;
    }
    WSASetLastError(WSAEINVAL);
    return 0;
}
