/*
 * Owns a non-blocking IPv4 datagram socket and moves datagrams between it and the connections
 * routed on it. Sending puts a kind byte before the payload; reading strips it and picks the
 * receiver by the sender's address and port. Routes and the acceptor are raw pointers, so their
 * owners must remove them before they go away, while the socket itself is shared by its holders.
 */
#include "UdpSocket.h"

#include "platform/net/destination_guard.h"
#include "SocketAddress.h"
#include "UdpAcceptor.h"
#include "UdpConnection.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace platform::net {

namespace {

// Bounds one pass so that a busy socket cannot hold up the event loop; unread datagrams raise the
// notifier again.
constexpr int kDatagramsPerEvent = 64;

int OpenDatagramSocket()
{
    return ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

}  // namespace

std::shared_ptr<UdpSocket> UdpSocket::Bind(uint32_t ipv4, uint16_t port)
{
    const int fd = OpenDatagramSocket();
    if (fd < 0)
        return nullptr;
    const sockaddr_in address = MakeSocketAddress(ipv4, port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<UdpSocket>(new UdpSocket(fd, false));
}

std::shared_ptr<UdpSocket> UdpSocket::Connected(const sockaddr_in& peer)
{
    const int fd = OpenDatagramSocket();
    if (fd < 0)
        return nullptr;
    // Connecting a datagram socket sends nothing. It fixes the destination and makes the system
    // drop datagrams from other senders.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<UdpSocket>(new UdpSocket(fd, true));
}

UdpSocket::UdpSocket(int fd, bool connected)
    : fd_(fd), connected_(connected), notifier_(new QSocketNotifier(fd, QSocketNotifier::Read))
{
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        NetContext::Dispatch dispatch;
        OnReadable();
    });
}

UdpSocket::~UdpSocket()
{
    // The notifier goes first, so that Qt never watches a closed descriptor.
    notifier_.reset();
    ::close(fd_);
}

uint16_t UdpSocket::LocalPort() const
{
    sockaddr_in address{};
    return LocalAddress(address) ? ntohs(address.sin_port) : 0;
}

bool UdpSocket::LocalAddress(sockaddr_in& address) const
{
    socklen_t size = sizeof address;
    return ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0;
}

bool UdpSocket::SendTo(const sockaddr_in& peer, uint8_t kind, const uint8_t* data, int length)
{
    if (length < 0 || length > kNetMaxDatagram || (length > 0 && !data))
        return false;
    // Checked for each datagram, because an accepted peer never passed through Connect's check.
    if (!platform::CheckDestination(ntohl(peer.sin_addr.s_addr)))
        return false;
    iovec parts[2] = {{&kind, 1}, {const_cast<uint8_t*>(data), static_cast<size_t>(length)}};
    msghdr message{};
    if (!connected_) {
        message.msg_name = const_cast<sockaddr_in*>(&peer);
        message.msg_namelen = sizeof peer;
    }
    message.msg_iov = parts;
    // An empty payload sends the kind byte alone.
    message.msg_iovlen = length > 0 ? 2 : 1;
    ssize_t sent;
    do {
        sent = ::sendmsg(fd_, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // The kind byte counts too: 10 payload bytes must report 11. A full send buffer gives false,
    // with no retry.
    return sent == length + 1;
}

uint64_t UdpSocket::KeyOf(const sockaddr_in& peer)
{
    return (uint64_t{ntohl(peer.sin_addr.s_addr)} << 16) | ntohs(peer.sin_port);
}

void UdpSocket::Route(const sockaddr_in& peer, UdpConnection* connection)
{
    routes_[KeyOf(peer)] = connection;
}

void UdpSocket::Unroute(const sockaddr_in& peer, UdpConnection* connection)
{
    auto found = routes_.find(KeyOf(peer));
    // A later connection to the same peer may have replaced this route; the older one must not
    // remove it.
    if (found != routes_.end() && found->second == connection)
        routes_.erase(found);
}

void UdpSocket::OnReadable()
{
    // Callbacks may drop every other holder of this socket; it lives until the loop is done.
    const auto self = shared_from_this();
    // Larger than any IPv4 UDP payload, so no datagram is cut short.
    uint8_t buffer[65536];
    for (int reads = 0; reads < kDatagramsPerEvent && self.use_count() > 1; ++reads) {
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t got = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            // Only a connected socket hears of its peer's refusals; it has one route.
            if (connected_ && !routes_.empty())
                routes_.begin()->second->OnSocketError(errno);
            continue;
        }
        // Zero bytes is an empty datagram here, not an end of stream, and it has no kind byte to
        // read.
        if (got == 0 || size != sizeof from || from.sin_family != AF_INET)
            continue;
        const uint8_t kind = buffer[0];
        auto found = routes_.find(KeyOf(from));
        // The callback may erase this route, so the iterator is not used after it.
        if (found != routes_.end())
            found->second->OnDatagram(kind, buffer + 1, static_cast<int>(got - 1));
        else if (kind == kUdpHello && acceptor_)
            acceptor_->Accept(from, buffer + 1, static_cast<int>(got - 1));
    }
}

}  // namespace platform::net
