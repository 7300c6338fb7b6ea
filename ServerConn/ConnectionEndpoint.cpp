/*
 * Reads a connection's peer address in one of two ways, through a borrowed pointer or into a local
 * copy, and hands either to FillEndpoint, which fills in the address text, port and transport.
 */
#include "ConnectionEndpoint.h"

#include "AddressHelpers.h"
#include "platform/net/Network.h"

#include <netinet/in.h>

namespace ServerConn {

namespace {

void FillEndpoint(INetConnection* connection, const sockaddr_in& address, ConnectionEndpoint& endpoint)
{
    // The socket address holds network byte order, so both address and port are converted first.
    endpoint.address = HostLongToIpString(ntohl(address.sin_addr.s_addr));
    endpoint.port = ntohs(address.sin_port);
    const int type = connection->GetType();
    if (type == NET_TYPE_UDP || type == NET_TYPE_UDP_ACCEPTED)
        endpoint.transport = kEndpointUdp;
    else
        endpoint.transport = endpoint.port == 80 ? kEndpointTcpPort80 : kEndpointTcp;
}

}  // namespace

bool GetConnectionEndpoint(INetConnection* connection, ConnectionEndpoint& endpoint)
{
    if (connection == nullptr)
        return false;
    // A successful option call can still leave the pointer null, so both are checked before it is
    // dereferenced.
    const sockaddr_in* address = nullptr;
    if (connection->GetOption(NET_OPT_PEER_ADDRESS_PTR, &address) < 0 || address == nullptr)
        return false;
    FillEndpoint(connection, *address, endpoint);
    return true;
}

bool GetConnectionEndpointEx(INetConnection* connection, ConnectionEndpoint& endpoint)
{
    if (connection == nullptr)
        return false;
    sockaddr_in address{};
    if (connection->GetOption(NET_OPT_PEER_ADDRESS, &address) < 0)
        return false;
    FillEndpoint(connection, address, endpoint);
    return true;
}

}  // namespace ServerConn
