/*
 * Binds one listening socket and turns a hello from an unrouted peer into an accepted connection
 * handed to the sink. Listen works again after Close, but returns 0 while a socket is held.
 */
#include "UdpAcceptor.h"

#include "UdpConnection.h"
#include "UdpSocket.h"

namespace platform::net {

UdpAcceptor::~UdpAcceptor()
{
    Shutdown();
}

void UdpAcceptor::Shutdown()
{
    sink_ = nullptr;
    Close();
}

uint16_t UdpAcceptor::Listen(uint16_t port, int)
{
    if (socket_)
        return 0;
    socket_ = UdpSocket::Bind(NetworkGetBindAddress(), port);
    if (!socket_)
        return 0;
    socket_->SetAcceptor(this);
    return socket_->LocalPort();
}

int UdpAcceptor::Close()
{
    // Connections accepted here keep the socket, and their peers, until they are closed.
    if (socket_)
        socket_->SetAcceptor(nullptr);
    socket_.reset();
    return 0;
}

void UdpAcceptor::Accept(const sockaddr_in& peer, const uint8_t* token, int length)
{
    if (length != 4 || !sink_ || !socket_)
        return;
    auto* connection = new UdpConnection(context_, socket_, peer);
    // The connection is already connected, so replaying the hello sends the answer before the sink
    // sees it.
    connection->OnDatagram(kUdpHello, token, length);
    sink_->OnAccept(connection);
}

}  // namespace platform::net
