/*
 * Creates a UDP or TCP media connection and starts connecting it.
 */
#include "RaceCandidates.h"

namespace ServerConn {

INetConnection* StartRaceCandidate(INetConnectionSink* sink, bool udp, uint32_t host, uint16_t port)
{
    INetConnection* connection = udp ? CreateUdpMediaCon(sink, nullptr) : CreateTcpMediaCon(sink);
    if (connection == nullptr)
        return nullptr;
    if (connection->Connect(host, port, udp ? NET_MODE_UDP : NET_MODE_TCP, 0) != 0) {
        // The caller gets null and could not release the connection, so it is destroyed here.
        NetworkDestroyConnection(connection);
        return nullptr;
    }
    return connection;
}

}  // namespace ServerConn
