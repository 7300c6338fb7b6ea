#pragma once

// Where a connection leads: the peer's dotted address, its port and the transport.

#include <cstdint>
#include <string>

class INetConnection;

namespace ServerConn {

enum EndpointTransport : uint32_t {
    kEndpointTcp = 1,
    kEndpointUdp = 2,
    kEndpointTcpPort80 = 3,
};

struct ConnectionEndpoint {
    std::string address;
    uint16_t port = 0;
    uint32_t transport = 0;
};

// From the connection's pointer to its peer address; false for null or when it has none.
bool GetConnectionEndpoint(INetConnection* connection, ConnectionEndpoint& endpoint);
// The same from a copy of the peer address.
bool GetConnectionEndpointEx(INetConnection* connection, ConnectionEndpoint& endpoint);

}  // namespace ServerConn
