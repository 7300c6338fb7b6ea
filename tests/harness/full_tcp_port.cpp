/*
 * Keeps a TCP listener whose accept queue stays full. The constructor binds and listens, starts
 * three connects to its own listener and polls until one of them is through; nothing ever calls
 * accept, so that connection keeps its place. The destructor closes the fillers and then the
 * listener.
 */
#include "full_tcp_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace rivozor::test {

FullTcpPort::FullTcpPort(uint32_t ipv4, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(ipv4);
    address.sin_port = htons(port);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // A backlog of 0 holds one connection that nobody accepts.
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 0) != 0)
        return;
    std::vector<pollfd> connecting;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a connect whose request is dropped would otherwise hold up the
        // constructor while the system retries.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        fillers_.push_back(filler);
        ::connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        connecting.push_back({filler, POLLOUT, 0});
    }
    // The queue is full once a filler's handshake is through; the others' requests are dropped.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!full_ && std::chrono::steady_clock::now() < until) {
        // Each poll ends after 100 ms at most, so the ten-second limit is looked at even when no
        // filler makes progress.
        if (::poll(connecting.data(), connecting.size(), 100) <= 0)
            continue;
        for (const pollfd& filler : connecting) {
            // A refused connect can become writable too, so only SO_ERROR reading 0 proves that
            // the handshake went through.
            int error = -1;
            socklen_t size = sizeof error;
            if ((filler.revents & POLLOUT) != 0 &&
                ::getsockopt(filler.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
                full_ = true;
        }
    }
}

FullTcpPort::~FullTcpPort()
{
    for (int filler : fillers_)
        ::close(filler);
    if (listener_ >= 0)
        ::close(listener_);
}

}  // namespace rivozor::test
