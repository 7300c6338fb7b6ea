/*
 * Maps a UDP subset of Winsock onto Linux sockets, with the file descriptor's number as the SOCKET
 * value. SocketTable keeps an entry per descriptor: WSASocketW adds it, closesocket removes it,
 * and the calls between refuse a descriptor that has none. The first group join after a bind to a
 * specific address replaces the socket and marks the entry multicast, and from then on recvfrom
 * filters what arrives. WSAAsyncSelect stores a notification in the entry, which sendto and
 * recvfrom re-arm. Failures leave their code in a per-thread last_error.
 */
#include "winsock.h"

#include "LocalAddresses.h"
#include "SocketNotification.h"
#include "SocketTable.h"
#include "platform/net/destination_guard.h"

#include <QMetaObject>
#include <QThread>

#include <fcntl.h>
#include <net/if.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

using platform::net::SocketEntry;
using platform::net::SocketNotification;
using platform::net::SocketTable;

namespace {

// Success does not reset this, so the value has a meaning only straight after a call that failed
// on the same thread.
thread_local int last_error = 0;

// Several system errors fold into one Winsock code, and an unlisted one becomes WSAEINVAL.
// EWOULDBLOCK has no label because on Linux it equals EAGAIN, and a duplicate case would not
// compile.
int WsaErrorOf(int error)
{
    switch (error) {
    case EINTR:
        return WSAEINTR;
    case EBADF:
        return WSAENOTSOCK;
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    case EAGAIN:
        return WSAEWOULDBLOCK;
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EMSGSIZE:
        return WSAEMSGSIZE;
    case ENOPROTOOPT:
        return WSAENOPROTOOPT;
    case EAFNOSUPPORT:
        return WSAEAFNOSUPPORT;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    // On a UDP socket, ECONNREFUSED reports that an earlier datagram met a closed port; Winsock
    // reports the same event as WSAECONNRESET.
    case ECONNRESET:
    case ECONNREFUSED:
        return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    default:
        return WSAEINVAL;
    }
}

int Fail(int wsa_error)
{
    last_error = wsa_error;
    return SOCKET_ERROR;
}

// Reads errno, so nothing that can change it may run between the failed system call and this one.
int FailErrno()
{
    return Fail(WsaErrorOf(errno));
}

// The range check comes before the narrowing cast: with a 64-bit UINT_PTR, 0x100000003 would
// otherwise shrink to 3 and name another socket. INVALID_SOCKET, all ones, gives -1 here too.
int FdOf(SOCKET s)
{
    const auto value = static_cast<UINT_PTR>(s);
    return value > static_cast<UINT_PTR>(INT32_MAX) ? -1 : static_cast<int>(value);
}

// The socket's descriptor when it is one of ours, else -1 with WSAENOTSOCK set.
int OurFd(SOCKET s)
{
    // The table check keeps out numbers that are open descriptors of something else, such as a
    // file.
    const int fd = FdOf(s);
    if (fd < 0 || !SocketTable::Instance().Has(fd)) {
        last_error = WSAENOTSOCK;
        return -1;
    }
    return fd;
}

bool SetIntOption(int fd, int level, int name, int value)
{
    return ::setsockopt(fd, level, name, &value, sizeof value) == 0;
}

// Replaces the socket bound to (address, port) with one bound to (any, port) on the address's
// interface, under the same descriptor number, so that it receives group traffic there.
bool RebindForGroups(int fd, const SocketEntry& entry, unsigned& interface_index)
{
    std::string interface_name;
    if (!platform::InterfaceOfAddress(entry.bound_address, interface_name, interface_index)) {
        // JoinGroup reports a false result through FailErrno, so each failure has to leave its
        // reason in errno.
        errno = EADDRNOTAVAIL;
        return false;
    }
    const int fresh = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fresh < 0)
        return false;
    // Carries O_NONBLOCK over; without it a socket that WSAAsyncSelect made non-blocking would
    // start to block after a join.
    const int flags = ::fcntl(fd, F_GETFL);
    bool ok = flags >= 0 && ::fcntl(fresh, F_SETFL, flags) == 0;
    // The old socket still holds the port while the new one binds to it, so both need
    // SO_REUSEADDR; bind has set it on the old one.
    ok = ok && SetIntOption(fresh, SOL_SOCKET, SO_REUSEADDR, 1);
    for (int name : {SO_SNDBUF, SO_RCVBUF}) {
        int size = 0;
        socklen_t length = sizeof size;
        // The system reports twice what was asked for; ask for the same again.
        if (ok && ::getsockopt(fd, SOL_SOCKET, name, &size, &length) == 0)
            SetIntOption(fresh, SOL_SOCKET, name, size / 2);
    }
    // Left on, a socket bound to any address would also receive groups that other sockets of this
    // machine have joined.
    ok = ok && SetIntOption(fresh, IPPROTO_IP, IP_MULTICAST_ALL, 0);
    // Makes recvmsg deliver the destination address and interface index. ReceiveFiltered depends
    // on them: without them the destination stays 0, matches nothing, and every datagram is
    // dropped.
    ok = ok && SetIntOption(fresh, IPPROTO_IP, IP_PKTINFO, 1);
    // Ties unicast delivery to this interface's socket among those sharing the port; where the
    // system does not allow it, recvfrom's filter still keeps other interfaces' traffic out.
    ::setsockopt(fresh, SOL_SOCKET, SO_BINDTODEVICE, interface_name.c_str(),
                 static_cast<socklen_t>(interface_name.size()));
    // With the socket bound to any address, the routing table would otherwise pick the interface
    // for outgoing group datagrams.
    in_addr interface_address{};
    interface_address.s_addr = htonl(entry.bound_address);
    ok = ok && ::setsockopt(fresh, IPPROTO_IP, IP_MULTICAST_IF, &interface_address, sizeof interface_address) == 0;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(entry.bound_port);
    ok = ok && ::bind(fresh, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0;
    // The swap comes last, so a failure in an earlier step leaves the caller's socket as it was.
    // dup3 closes the old socket and puts the new one under the same number in one step, so the
    // SOCKET value and its table key stay valid.
    ok = ok && ::dup3(fresh, fd, O_CLOEXEC) == fd;
    // close may change errno, which the caller still has to read.
    const int saved = errno;
    ::close(fresh);
    errno = saved;
    return ok;
}

// Joins the group named by an ip_mreq, first replacing the socket if it is bound to a specific
// address and not yet marked multicast. A socket that is unbound or bound to any address joins as
// it is and stays on recvfrom's unfiltered path. If the join fails after the replacement, the
// socket remains multicast and still receives its unicast traffic.
int JoinGroup(int fd, const char* value, int length)
{
    if (!value || length < static_cast<int>(sizeof(ip_mreq)))
        return Fail(WSAEFAULT);
    ip_mreq request;
    std::memcpy(&request, value, sizeof request);
    const auto entry = SocketTable::Instance().Get(fd);
    if (!entry)
        return Fail(WSAENOTSOCK);
    unsigned interface_index = entry->interface_index;
    if (!entry->multicast && entry->bound && entry->bound_address != 0) {
        if (!RebindForGroups(fd, *entry, interface_index))
            return FailErrno();
        // Recorded before the join is tried, because the socket has already been replaced; a later
        // join then skips the replacement.
        SocketTable::Instance().Update(fd, [&](SocketEntry& e) {
            e.multicast = true;
            e.interface_index = interface_index;
        });
    }
    if (::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) != 0)
        return FailErrno();
    const uint32_t group = ntohl(request.imr_multiaddr.s_addr);
    // Stored in host order, as AcceptsDatagram compares it, and only after the system accepted the
    // membership.
    SocketTable::Instance().Update(fd, [&](SocketEntry& e) { e.groups.push_back(group); });
    return 0;
}

// Whether a datagram that arrived for `destination` on interface `index` is this socket's.
bool AcceptsDatagram(const SocketEntry& entry, uint32_t destination, unsigned index)
{
    if (destination == entry.bound_address)
        return true;
    const bool joined = std::find(entry.groups.begin(), entry.groups.end(), destination) != entry.groups.end();
    return joined && index == entry.interface_index;
}

// Reads until a datagram passes AcceptsDatagram or recvmsg fails. On a non-blocking socket, a
// queue holding nothing but foreign datagrams is therefore emptied and ends in WSAEWOULDBLOCK.
int ReceiveFiltered(int fd, const SocketEntry& entry, char* data, int length, int flags, sockaddr* from,
                    int* from_length)
{
    for (;;) {
        sockaddr_in sender{};
        iovec part{data, static_cast<size_t>(length)};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
        // Built anew in each round, because recvmsg overwrites the name and control lengths with
        // what it delivered.
        msghdr message{};
        message.msg_name = &sender;
        message.msg_namelen = sizeof sender;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = ::recvmsg(fd, &message, flags);
        if (got < 0)
            return FailErrno();
        uint32_t destination = 0;
        unsigned index = 0;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(header), sizeof info);
                destination = ntohl(info.ipi_addr.s_addr);
                index = static_cast<unsigned>(info.ipi_ifindex);
            }
        }
        if (!AcceptsDatagram(entry, destination, index))
            continue;
        if (from && from_length) {
            // Copies no more than the caller's buffer holds but reports the full size: a buffer of
            // 8 bytes gets 8, and *from_length becomes 16.
            const int size = std::min(*from_length, static_cast<int>(sizeof sender));
            std::memcpy(from, &sender, static_cast<size_t>(std::max(size, 0)));
            *from_length = static_cast<int>(sizeof sender);
        }
        // Checked after the sender is copied out, so the caller learns who sent a datagram that
        // was too long. The buffer then holds its first part and the rest is lost.
        if (message.msg_flags & MSG_TRUNC)
            return Fail(WSAEMSGSIZE);
        return static_cast<int>(got);
    }
}

// A queued call runs after this function has returned, so it must capture by value whatever it
// uses.
void RunOnThreadOf(QObject* object, std::function<void()> call)
{
    if (QThread::currentThread() == object->thread())
        call();
    else
        QMetaObject::invokeMethod(object, std::move(call), Qt::QueuedConnection);
}

}  // namespace

int WSAStartup(WORD version, LPWSADATA data)
{
    if (!data)
        return WSAEFAULT;
    std::memset(data, 0, sizeof *data);
    data->wVersion = version;
    data->wHighVersion = version;
    // The largest UDP payload over IPv4: 65535 less 20 bytes of IP header and 8 of UDP header.
    data->iMaxUdpDg = 65507;
    return 0;
}

int WSACleanup()
{
    return 0;
}

int WSAGetLastError()
{
    return last_error;
}

void WSASetLastError(int error)
{
    last_error = error;
}

SOCKET WSASocketW(int family, int type, int protocol, void* protocol_info, unsigned group, DWORD flags)
{
    if (family != AF_INET || type != SOCK_DGRAM || (protocol != 0 && protocol != IPPROTO_UDP) || protocol_info ||
        group != 0 || flags != 0) {
        last_error = WSAEINVAL;
        return INVALID_SOCKET;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        FailErrno();
        return INVALID_SOCKET;
    }
    // Without this entry the other calls would answer WSAENOTSOCK for the new socket.
    SocketTable::Instance().Add(fd);
    return static_cast<SOCKET>(fd);
}

int bind(SOCKET s, const sockaddr* address, int length)
{
    const int fd = OurFd(s);
    if (fd < 0)
        return SOCKET_ERROR;
    if (!address || length < static_cast<int>(sizeof(sockaddr_in)))
        return Fail(WSAEFAULT);
    sockaddr_in where;
    std::memcpy(&where, address, sizeof where);
    if (where.sin_family != AF_INET)
        return Fail(WSAEAFNOSUPPORT);
    // Has to precede the bind to take effect there.
    SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, 1);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0)
        return FailErrno();
    // Reads the address back because port 0 lets the system choose: if it picks 40000, the entry
    // must hold 40000 for a later rebind to keep the port.
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
    SocketTable::Instance().Update(fd, [&](SocketEntry& e) {
        e.bound = true;
        e.bound_address = ntohl(bound.sin_addr.s_addr);
        e.bound_port = ntohs(bound.sin_port);
    });
    return 0;
}

int setsockopt(SOCKET s, int level, int name, const char* value, int length)
{
    const int fd = OurFd(s);
    if (fd < 0)
        return SOCKET_ERROR;
    // A join goes through JoinGroup, since it may have to replace the socket and must be recorded
    // in the entry.
    if (level == IPPROTO_IP && name == IP_ADD_MEMBERSHIP)
        return JoinGroup(fd, value, length);
    if (level == SOL_SOCKET && name == SO_BROADCAST)
        return Fail(WSAENOPROTOOPT);
    if (length < 0)
        return Fail(WSAEFAULT);
    if (::setsockopt(fd, level, name, value, static_cast<socklen_t>(length)) != 0)
        return FailErrno();
    return 0;
}

int getsockopt(SOCKET s, int level, int name, char* value, int* length)
{
    const int fd = OurFd(s);
    if (fd < 0)
        return SOCKET_ERROR;
    if (!length || *length < 0)
        return Fail(WSAEFAULT);
    socklen_t size = static_cast<socklen_t>(*length);
    if (::getsockopt(fd, level, name, value, &size) != 0)
        return FailErrno();
    *length = static_cast<int>(size);
    return 0;
}

int getsockname(SOCKET s, sockaddr* address, int* length)
{
    const int fd = OurFd(s);
    if (fd < 0)
        return SOCKET_ERROR;
    if (!length || *length < 0)
        return Fail(WSAEFAULT);
    socklen_t size = static_cast<socklen_t>(*length);
    if (::getsockname(fd, address, &size) != 0)
        return FailErrno();
    *length = static_cast<int>(size);
    return 0;
}

int sendto(SOCKET s, const char* data, int length, int flags, const sockaddr* to, int to_length)
{
    const int fd = OurFd(s);
    if (fd < 0)
        return SOCKET_ERROR;
    if (length < 0 || (length > 0 && !data) || !to || to_length < static_cast<int>(sizeof(sockaddr_in)))
        return Fail(WSAEFAULT);
    // The check and the send use this one copy, so the address that was allowed is the address
    // sent to.
    sockaddr_in destination;
    std::memcpy(&destination, to, sizeof destination);
    if (destination.sin_family != AF_INET)
        return Fail(WSAEAFNOSUPPORT);
    if (!platform::CheckDestination(ntohl(destination.sin_addr.s_addr)))
        return Fail(WSAEACCES);
    ssize_t sent;
    do {
        sent = ::sendto(fd, data, static_cast<size_t>(length), flags | MSG_NOSIGNAL,
                        reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
        // The table lookup and ArmWrite may change errno, so it is kept here and put back for
        // FailErrno.
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK) {
            const auto entry = SocketTable::Instance().Get(fd);
            if (entry && entry->notification)
                entry->notification->ArmWrite();
        }
        errno = error;
        return FailErrno();
    }
    return static_cast<int>(sent);
}

int recvfrom(SOCKET s, char* data, int length, int flags, sockaddr* from, int* from_length)
{
    const int fd = OurFd(s);
    if (fd < 0)
        return SOCKET_ERROR;
    if (length < 0 || (length > 0 && !data) || (from && (!from_length || *from_length < 0)))
        return Fail(WSAEFAULT);
    const auto entry = SocketTable::Instance().Get(fd);
    if (!entry)
        return Fail(WSAENOTSOCK);
    // Both branches store their outcome instead of returning, so the re-arm below also runs after
    // a failure. Skipping it after WSAEWOULDBLOCK or a truncated datagram would stop further
    // FD_READ messages.
    int result;
    if (entry->multicast) {
        result = ReceiveFiltered(fd, *entry, data, length, flags, from, from_length);
    } else {
        socklen_t size = from_length ? static_cast<socklen_t>(*from_length) : 0;
        iovec part{data, static_cast<size_t>(length)};
        msghdr message{};
        message.msg_name = from;
        message.msg_namelen = from ? size : 0;
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        const ssize_t got = ::recvmsg(fd, &message, flags);
        if (got < 0) {
            result = FailErrno();
        } else {
            if (from_length)
                *from_length = static_cast<int>(message.msg_namelen);
            result = (message.msg_flags & MSG_TRUNC) ? Fail(WSAEMSGSIZE) : static_cast<int>(got);
        }
    }
    // Winsock posts FD_READ again once the program has read.
    if (entry->notification)
        entry->notification->ArmRead();
    return result;
}

int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events)
{
    const int fd = OurFd(s);
    if (fd < 0)
        return SOCKET_ERROR;
    if (events != 0 && !window)
        return Fail(WSAEINVAL);
    SocketNotification* old = nullptr;
    SocketNotification* fresh = nullptr;
    if (events != 0) {
        // Done before the notification is created, so a failure here leaves the previous selection
        // in force and nothing to free. Cancelling with events 0 does not make the socket blocking
        // again.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
            return FailErrno();
        fresh = new SocketNotification(fd, window, message, events);
    }
    SocketTable::Instance().Update(fd, [&](SocketEntry& e) {
        old = e.notification;
        e.notification = fresh;
    });
    // Stopped at once, but deleted from the event loop, so that selecting again from within a call
    // made by the old notification does not destroy it while it runs.
    if (old) {
        old->Stop();
        old->deleteLater();
    }
    return 0;
}

int closesocket(SOCKET s)
{
    const int fd = FdOf(s);
    // Removing the entry first makes the SOCKET invalid at once: a second closesocket gets
    // WSAENOTSOCK even while the descriptor is still waiting to be closed.
    const auto entry = fd < 0 ? std::nullopt : SocketTable::Instance().Remove(fd);
    if (!entry)
        return Fail(WSAENOTSOCK);
    if (!entry->notification) {
        ::close(fd);
        return 0;
    }
    // The notifiers live on the selecting thread: they go first, there, then the descriptor,
    // so that its number is never watched after it was reused.
    SocketNotification* notification = entry->notification;
    // From another thread this is only queued, and the function returns 0 before the close has
    // happened. Until then the number stays taken, so the system cannot give it to a new socket.
    RunOnThreadOf(notification, [notification, fd] {
        delete notification;
        ::close(fd);
    });
    return 0;
}
