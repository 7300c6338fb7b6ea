/*
 * Wraps a UDP socket from creation to queued close. Open creates and binds it, then attaches it to
 * the window set by SetNotify, so SetNotify has to come first; JoinGroup opens and adds a
 * multicast membership. Addresses and ports are in host order throughout and are converted just
 * before each Winsock call.
 */
#include "CTsSocket.h"

#include "SocketCloser.h"

namespace CameraSearchMan {

namespace {

constexpr int kBufferInUse = 0xFFFFF;
constexpr int kBufferIdle = 0x1FFFF;

sockaddr_in SocketAddress(uint32_t address, uint16_t port)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address);
    return result;
}

void SetBuffers(SOCKET s, int size)
{
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
}

}  // namespace

CTsSocket::~CTsSocket()
{
    Close();
}

bool CTsSocket::Open(uint32_t address, uint16_t port)
{
    if (opened_)
        return false;
    if (socket_ == INVALID_SOCKET) {
        socket_ = WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, 0);
        if (socket_ == INVALID_SOCKET)
            return false;
    }
    const sockaddr_in local = SocketAddress(address, port);
    if (bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        // Drops the unbound handle, so that a later Open starts with a new socket.
        Close();
        return false;
    }
    Attach();
    opened_ = true;
    return true;
}

void CTsSocket::Attach()
{
    if (window_ != nullptr)
        WSAAsyncSelect(socket_, window_, message_, FD_READ | FD_WRITE | FD_CLOSE);
    SetBuffers(socket_, kBufferInUse);
}

void CTsSocket::Detach()
{
    if (window_ != nullptr)
        WSAAsyncSelect(socket_, window_, 0, 0);
    SetBuffers(socket_, kBufferIdle);
}

bool CTsSocket::JoinGroup(uint32_t group, uint16_t port, uint32_t interfaceAddress)
{
    // Open refuses a socket that is already open, so after a failed membership Close is needed
    // before another try.
    if (!Open(interfaceAddress, port))
        return false;
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = htonl(group);
    membership.imr_interface.s_addr = htonl(interfaceAddress);
    if (setsockopt(socket_, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&membership),
                   sizeof membership) != 0)
        return false;
    member_ = true;
    return true;
}

int CTsSocket::SendTo(const uint8_t* bytes, int length, uint32_t address, uint16_t port)
{
    if (socket_ == INVALID_SOCKET)
        return -1;
    const sockaddr_in to = SocketAddress(address, port);
    return sendto(socket_, reinterpret_cast<const char*>(bytes), static_cast<uint16_t>(length), 0,
                  reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

bool CTsSocket::Close()
{
    if (socket_ != INVALID_SOCKET) {
        // Must run while the handle is still held; afterwards the closer has it and this object
        // forgets it. Calling Close again does nothing more.
        Detach();
        QueueSocketClose(socket_);
        socket_ = INVALID_SOCKET;
    }
    opened_ = false;
    member_ = false;
    return true;
}

}  // namespace CameraSearchMan
