/*
 * Works out which messages are still travelling between two connections of the calling thread.
 * UndeliveredLocalMessages takes a snapshot of the context's ends, pairs each connection with its
 * opposite, and subtracts what that one delivered from what the first sent. Without a context the
 * list is empty and the moved count 0.
 */
#include "LocalTraffic.h"

#include "NetContext.h"
#include "SocketAddress.h"

namespace platform {

namespace {

using net::NetEnd;

// Whether a socket bound to `bound` (a listener or an acceptor's datagram socket may be bound to
// every address) is the one `address` names.
bool Reaches(const sockaddr_in& bound, const sockaddr_in& address)
{
    // Ports and addresses are compared in network order on both sides, so no conversion is needed.
    return bound.sin_port == address.sin_port &&
           (bound.sin_addr.s_addr == htonl(INADDR_ANY) || bound.sin_addr.s_addr == address.sin_addr.s_addr);
}

bool Connection(const NetEnd& end)
{
    return end.kind == NetEnd::Kind::kTcpConnection || end.kind == NetEnd::Kind::kUdpConnection;
}

LocalLeg Leg(const NetEnd& from, uint64_t messages)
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
    const std::vector<NetEnd> ends = context->Ends();
    std::vector<LocalLeg> legs;
    for (const NetEnd& from : ends) {
        if (!Connection(from))
            continue;
        const NetEnd* to = nullptr;
        bool listened = false;
        for (const NetEnd& other : ends) {
            // Opposite ends mirror each other: A at port 5000 with peer 6000 matches B at port
            // 6000 with peer 5000. Checking one direction only would also match other connections
            // to the same server port.
            if (other.kind == from.kind && Reaches(other.local, from.peer) && Reaches(from.local, other.peer))
                to = &other;
            else if (from.kind == NetEnd::Kind::kTcpConnection && other.kind == NetEnd::Kind::kTcpListener &&
                     Reaches(other.local, from.peer))
                listened = true;
        }
        if (to != nullptr) {
            // With 5 sent and 3 delivered, the leg carries 2.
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
