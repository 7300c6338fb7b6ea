/*
 * Listens on a non-blocking socket and, from the event loop, wraps each accepted descriptor in a
 * TcpConnection for the sink. It keeps no list of those connections, so closing the listener
 * leaves them open. After Close the acceptor can listen again, after Shutdown it cannot.
 */
#include "TcpAcceptor.h"

#include "SocketAddress.h"
#include "TcpConnection.h"

#include <QSocketNotifier>

#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform::net {

namespace {

// Accepts per readiness event, so that a flood of peers cannot starve the rest.
constexpr int kAcceptsPerEvent = 16;

}  // namespace

TcpAcceptor::TcpAcceptor(NetContext& context, INetAcceptorSink* sink) : context_(context), sink_(sink) {}

TcpAcceptor::~TcpAcceptor()
{
    Shutdown();
}

void TcpAcceptor::Shutdown()
{
    // Stopped for good: it may outlive the library, whose context a new listener would need.
    stopped_ = true;
    sink_ = nullptr;
    Close();
}

uint16_t TcpAcceptor::Listen(uint16_t port, int)
{
    if (fd_ >= 0 || stopped_)
        return 0;
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return 0;
    // Lets the port be bound again while connections of an earlier listener still linger in
    // TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address = MakeSocketAddress(NetworkGetBindAddress(), port);
    socklen_t size = sizeof address;
    // getsockname overwrites address, so that for port 0 the return below gives the port the
    // system picked.
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, SOMAXCONN) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Puts fd_ back to -1, so a later Listen can try again.
        Close();
        return 0;
    }
    notifier_.reset(new QSocketNotifier(fd_, QSocketNotifier::Read));
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        // While this lives, an acceptor destroyed inside OnAccept is not freed yet, so the accept
        // loop can still read fd_.
        NetContext::Dispatch dispatch;
        OnReadable();
    });
    return ntohs(address.sin_port);
}

NetEnd TcpAcceptor::End() const
{
    NetEnd end;
    socklen_t size = sizeof end.local;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&end.local), &size) != 0)
        return {};
    end.kind = NetEnd::Kind::kTcpListener;
    return end;
}

int TcpAcceptor::Close()
{
    // The notifier goes before the descriptor is closed, so Qt never watches a closed or reused
    // number.
    notifier_.reset();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    return 0;
}

void TcpAcceptor::OnReadable()
{
    // fd_ is tested on each turn because OnAccept may close this acceptor. Peers left over after
    // the last turn make the notifier fire again.
    for (int accepts = 0; accepts < kAcceptsPerEvent && fd_ >= 0; ++accepts) {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        const int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Starts without a sink and with reading off, until OnAccept calls SetSink.
        auto* connection = new TcpConnection(context_, fd, peer);
        if (sink_)
            sink_->OnAccept(connection);
        else
            context_.Bury(connection);
    }
}

}  // namespace platform::net
