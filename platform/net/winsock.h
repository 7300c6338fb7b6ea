#pragma once

// The Winsock subset of the LAN search: UDP sockets, bind, multicast membership, buffer sizes,
// non-blocking sendto/recvfrom, closesocket, and WSAAsyncSelect's socket events as a posted
// window message. Addresses, ip_mreq, the option names and inet_addr, inet_ntoa, htonl, ntohl
// are the system's own (<netinet/in.h>, <arpa/inet.h>), which Winsock code uses unchanged.
//
// SOCKET is a type of its own, so that a call with a SOCKET reaches these functions and never
// the system's calls of the same name, and sockets are made with WSASocketW. Every sendto asks
// platform::CheckDestination first (refused: WSAEACCES).
//
// Multicast on Linux: a socket bound to an interface's unicast address does not receive the
// group traffic it joined. So when a socket bound to (address A, port P) joins a group, it is
// rebound in place, under the same SOCKET value, to (any address, P) with SO_REUSEADDR, tied
// to A's interface, IP_MULTICAST_ALL off and IP_MULTICAST_IF set to A; recvfrom then passes
// only datagrams addressed to A or to a group the socket joined, arriving on A's interface.
// Each such socket thus receives its own interface's group and unicast traffic, as a socket
// bound to A would on Windows. Every datagram socket is bound with SO_REUSEADDR, so that the
// sockets of several interfaces can share P. SO_BROADCAST is refused (WSAENOPROTOOPT), so a
// datagram to a broadcast address fails (WSAEACCES) and never leaves.
//
// WSAAsyncSelect(s, window, message, events) makes the socket non-blocking and posts
// `message` to `window` with wParam = s and lParam = WSAMAKESELECTREPLY(event, error):
//   FD_READ when datagrams wait, posted again only after a recvfrom (as Winsock does);
//   FD_WRITE once when selected, and again when a sendto that failed with WSAEWOULDBLOCK could
//   go on; FD_CLOSE never comes for a datagram socket.
// Events 0 cancels the notification. Select and cancel on the thread that owns the window;
// closesocket may come from any thread.

#include "platform/core/win32_types.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

enum class SOCKET : UINT_PTR {};
constexpr SOCKET INVALID_SOCKET = static_cast<SOCKET>(~UINT_PTR{0});
constexpr int SOCKET_ERROR = -1;

constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_CLOSE = 0x20;

constexpr WORD WSAGETSELECTEVENT(LPARAM lparam) { return static_cast<WORD>(lparam & 0xFFFF); }
constexpr WORD WSAGETSELECTERROR(LPARAM lparam) { return static_cast<WORD>((lparam >> 16) & 0xFFFF); }
constexpr LPARAM WSAMAKESELECTREPLY(WORD event, WORD error)
{
    return static_cast<LPARAM>(static_cast<DWORD>(event) | (static_cast<DWORD>(error) << 16));
}

constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSANOTINITIALISED = 10093;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

// Nothing needs starting on Linux; both answer 0, and WSAStartup fills the version asked for.
int WSAStartup(WORD version, LPWSADATA data);
int WSACleanup();

// The calling thread's last socket error (WSAE... values).
int WSAGetLastError();
void WSASetLastError(int error);

// Only AF_INET datagram sockets; the last three arguments must be null, 0, 0.
SOCKET WSASocketW(int family, int type, int protocol, void* protocol_info, unsigned group, DWORD flags);
int bind(SOCKET s, const sockaddr* address, int length);
int setsockopt(SOCKET s, int level, int name, const char* value, int length);
int getsockopt(SOCKET s, int level, int name, char* value, int* length);
int getsockname(SOCKET s, sockaddr* address, int* length);
int sendto(SOCKET s, const char* data, int length, int flags, const sockaddr* to, int to_length);
int recvfrom(SOCKET s, char* data, int length, int flags, sockaddr* from, int* from_length);
int closesocket(SOCKET s);
int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events);
