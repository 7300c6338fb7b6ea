#include "LocalTraffic.h"

#include "NetContext.h"
#include "SocketAddress.h"

namespace platform {

namespace {

using net::TcpEnd;

bool Listens(const TcpEnd& listener, const sockaddr_in& at)
{
    return listener.local.sin_port == at.sin_port &&
           (listener.local.sin_addr.s_addr == htonl(INADDR_ANY) || listener.local.sin_addr.s_addr == at.sin_addr.s_addr);
}

LocalLeg Leg(const TcpEnd& from, uint64_t messages)
{
    return LocalLeg{ntohl(from.local.sin_addr.s_addr), ntohs(from.local.sin_port), ntohl(from.peer.sin_addr.s_addr),
                    ntohs(from.peer.sin_port), messages};
}

}  // namespace

std::vector<LocalLeg> UndeliveredLocalMessages()
{
    const net::NetContext* context = net::NetContext::Current();
    if (context == nullptr)
        return {};
    const std::vector<TcpEnd> ends = context->TcpEnds();
    std::vector<LocalLeg> legs;
    for (const TcpEnd& from : ends) {
        if (from.kind != TcpEnd::Kind::kConnection)
            continue;
        const TcpEnd* to = nullptr;
        bool listened = false;
        for (const TcpEnd& other : ends) {
            if (other.kind == TcpEnd::Kind::kConnection && net::SameSocketAddress(other.local, from.peer) &&
                net::SameSocketAddress(other.peer, from.local))
                to = &other;
            else if (other.kind == TcpEnd::Kind::kListener && Listens(other, from.peer))
                listened = true;
        }
        if (to != nullptr) {
            if (from.sent > to->delivered)
                legs.push_back(Leg(from, from.sent - to->delivered));
        } else if (listened && from.sent > 0) {
            legs.push_back(Leg(from, from.sent));
        }
    }
    return legs;
}

uint64_t LocalMessagesMoved()
{
    const net::NetContext* context = net::NetContext::Current();
    return context != nullptr ? context->Moved() : 0;
}

}  // namespace platform
