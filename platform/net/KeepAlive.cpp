#include "KeepAlive.h"

#include "Network.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <atomic>

namespace platform::net {

namespace {

std::atomic<uint32_t> idle{kNetKeepAliveIdleSeconds};
std::atomic<uint32_t> interval{kNetKeepAliveIntervalSeconds};
std::atomic<uint32_t> count{kNetKeepAliveCount};

}  // namespace

void SetKeepAlive(const KeepAlive& values)
{
    idle.store(values.idle_seconds);
    interval.store(values.interval_seconds);
    count.store(values.count);
}

void ApplyKeepAlive(int fd)
{
    const int on = 1;
    const int idle_s = static_cast<int>(idle.load());
    const int interval_s = static_cast<int>(interval.load());
    const int probes = static_cast<int>(count.load());
    // Data the peer never acknowledges is given up after the same total, so that a dead peer is
    // found as soon whether the connection was idle or busy.
    const unsigned total_ms = static_cast<unsigned>(idle_s + interval_s * probes) * 1000u;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle_s, sizeof idle_s);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval_s, sizeof interval_s);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &total_ms, sizeof total_ms);
}

}  // namespace platform::net
