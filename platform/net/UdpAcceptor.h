#pragma once

// A UDP acceptor: a bound socket whose new peers become accepted connections (Network.h).

#include "NetContext.h"
#include "Network.h"

#include <netinet/in.h>

#include <cstdint>
#include <memory>

namespace platform::net {

class UdpSocket;

class UdpAcceptor final : public INetAcceptor, public NetObject {
public:
    UdpAcceptor(NetContext& context, INetAcceptorSink* sink) : context_(context), sink_(sink) {}
    ~UdpAcceptor() override;

    uint16_t Listen(uint16_t port, int reserved) override;
    int Close() override;
    void Shutdown() override;

    // The socket connections tied to this acceptor send from; null while not listening.
    std::shared_ptr<UdpSocket> Socket() const { return socket_; }
    // From the socket: a hello from a peer no connection has yet.
    void Accept(const sockaddr_in& peer, const uint8_t* token, int length);

private:
    NetContext& context_;
    INetAcceptorSink* sink_;
    std::shared_ptr<UdpSocket> socket_;
};

}  // namespace platform::net
