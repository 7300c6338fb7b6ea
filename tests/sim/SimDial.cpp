/*
 * Builds the greeting message and opens the outgoing connection over TCP or UDP.
 */
#include "SimDial.h"

namespace simdial {

std::vector<uint8_t> ListenerGreeting(uint32_t value, uint32_t camera)
{
    std::vector<uint8_t> bytes = {0x50, 12, 0, 0};
    // Each word goes out highest byte first, 258 as 0, 0, 1, 2, for 20 bytes in all.
    for (const uint32_t v : {value, 7u, camera, 9u})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8_t(v >> shift));
    return bytes;
}

INetConnection* DialOut(INetConnectionSink* sink, bool udp, uint32_t address, uint16_t port)
{
    INetConnection* connection = udp ? CreateUdpMediaCon(sink, nullptr) : CreateTcpCon(sink);
    if (connection == nullptr)
        return nullptr;
    // On failure the caller receives only null, so the connection must be destroyed here.
    if (connection->Connect(address, port, udp ? NET_MODE_UDP : NET_MODE_TCP, 0) != 0) {
        NetworkDestroyConnection(connection);
        return nullptr;
    }
    return connection;
}

}  // namespace simdial
