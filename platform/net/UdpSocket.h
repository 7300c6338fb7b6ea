#pragma once

// One datagram socket of the network library, shared by a UDP acceptor and every connection that
// sends from its port. It reads every datagram and hands it, by the sender's address, to that
// peer's connection; a hello from an unknown sender goes to the acceptor, when there is one.

#include "NetContext.h"

#include <netinet/in.h>

#include <cstdint>
#include <map>
#include <memory>

class QSocketNotifier;

namespace platform::net {

class UdpAcceptor;
class UdpConnection;

enum UdpKind : uint8_t {
    kUdpHello = 1,
    kUdpAnswer = 2,
    kUdpData = 3,
    kUdpMedia = 4,
    kUdpBye = 5,
};

class UdpSocket : public std::enable_shared_from_this<UdpSocket> {
public:
    // A socket bound to (ipv4, port) that any peer may reach; null on failure.
    static std::shared_ptr<UdpSocket> Bind(uint32_t ipv4, uint16_t port);
    // A socket connected to one peer, so that the system reports the peer's refusals.
    static std::shared_ptr<UdpSocket> Connected(const sockaddr_in& peer);
    ~UdpSocket();

    uint16_t LocalPort() const;
    // The address the socket is bound to (every address: 0.0.0.0); false when the system cannot tell.
    bool LocalAddress(sockaddr_in& address) const;
    // One datagram: the kind byte, then the bytes. False when it was not sent.
    bool SendTo(const sockaddr_in& peer, uint8_t kind, const uint8_t* data, int length);

    void Route(const sockaddr_in& peer, UdpConnection* connection);
    void Unroute(const sockaddr_in& peer, UdpConnection* connection);
    void SetAcceptor(UdpAcceptor* acceptor) { acceptor_ = acceptor; }

private:
    UdpSocket(int fd, bool connected);
    void OnReadable();
    static uint64_t KeyOf(const sockaddr_in& peer);

    int fd_;
    bool connected_;
    UdpAcceptor* acceptor_ = nullptr;
    std::map<uint64_t, UdpConnection*> routes_;
    QObjectPtr<QSocketNotifier> notifier_;
};

}  // namespace platform::net
