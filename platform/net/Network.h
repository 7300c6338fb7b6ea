#pragma once

// The network library: TCP and UDP connections, acceptors and timers with sink callbacks.
//
// Decisions that every user and every peer may rely on:
//
// Threads
//   NetworkInit starts the library for the calling thread, which must run a Qt event loop
//   (the UI thread, or a test's thread through platform::ProcessEvents). Every object is
//   created, called and called back on that thread; no callback takes a lock. Init and Fini nest:
//   the library stops on a thread at the Fini that matches its first Init. Objects should be
//   destroyed before that last Fini; any still alive then are stopped as by a local Close (a
//   listener stops listening, a timer stops) and never call back again, and remain the
//   program's to destroy afterwards. A Fini inside a callback takes effect the same way, and
//   objects destroyed in the rest of that callback are still freed only after it returns.
//   Create* on a thread without NetworkInit, or after the last Fini, returns null.
//
// Callbacks and lifetime
//   A sink may close or destroy the very object that calls it, inside the callback. The object is
//   freed only once no callback of the thread is running, so the caller's stack never touches
//   freed memory, and nothing of a closed or destroyed object calls back again.
//   A local Close (or destroy) raises no OnClose, nor the OnConnect of an attempt still
//   pending. OnConnect comes at most once per started attempt, never from inside Connect.
//
// TCP framing (both ends use this library; the simulated peers speak it too)
//   Every Send or SendMedia is one message, sent as a 4-byte big-endian header and the bytes.
//   Bit 31 of the header marks a media message (SendMedia, delivered to OnReceiveMedia); bits
//   0..30 hold the length (Send, delivered to OnReceive). A length over kNetMaxMessage closes the
//   connection with NET_CLOSE_PROTOCOL. The receiver stores only the bytes that have arrived: a
//   claimed length never sizes an allocation. Empty messages are delivered as such.
//
// UDP framing
//   Every Send or SendMedia is one datagram: a kind byte, then the bytes (at most
//   kNetMaxDatagram). Kinds: 1 hello, 2 answer, 3 data (OnReceive), 4 media (OnReceiveMedia),
//   5 bye. Hello and answer carry a 4-byte token chosen by the connecting side and echoed back.
//   Datagrams of another kind, of a wrong size, or from an address that is not the connection's
//   peer are dropped (a stray datagram never closes a UDP connection).
//
// UDP connect
//   Connect sends hello from a socket connected to the peer (or, for a connection tied to an
//   acceptor, from the acceptor's socket and port). Hello is sent at once and again every
//   kNetUdpHelloInterval ms, kNetUdpHelloCount times in all; an answer with the same token
//   raises OnConnect(0). No answer kNetUdpConnectTimeout ms after the first hello, or an ICMP
//   refusal, raises OnConnect(NET_CONNECT_TIMEOUT or NET_CONNECT_REFUSED). Only a connection
//   with a socket of its own hears refusals; one tied to an acceptor waits for the time-out.
//   A UDP acceptor answers every hello; the first hello from a new peer address makes an
//   accepted connection (OnAccept), later ones from the same address are answered again only.
//   Datagrams reaching an acceptor's port are handed to the connection of their sender's
//   address (ip and port). Close sends bye, which raises OnClose(NET_CLOSE_PEER) at the peer.
//   Nothing else keeps a UDP connection alive or tells of its loss.
//
// Connect results (OnConnect): 0 connected; NET_CONNECT_REFUSED; NET_CONNECT_TIMEOUT (UDP only:
//   TCP waits as long as the system does); NET_CONNECT_ERROR any other socket failure.
// Connect returns non-zero, and starts nothing, when the mode does not fit the connection
//   (2 TCP, 1 UDP), the connection has connected or tried to before (a connection object
//   connects once), the destination guard (platform/destination_guard.h) refuses the address,
//   or the socket cannot be made.
// Close ends the connection at once: TCP bytes the system has not taken yet are dropped.
// Close reasons (OnClose): NET_CLOSE_PEER the peer closed (TCP end of stream, UDP bye);
//   NET_CLOSE_ERROR a socket error (reset, unreachable, a peer found dead by keep-alive);
//   NET_CLOSE_PROTOCOL the peer broke the framing (a TCP length over the cap);
//   NET_CLOSE_STALLED a TCP message began and no byte of it came for kNetStalledMessageMs.
//
// Dead peers (TCP)
//   Every TCP connection, connected out or accepted, has keep-alive on: a peer that vanished
//   without a FIN or a reset (power lost, cable pulled) is found by the system after the idle
//   time plus count probes an interval apart, and unacknowledged data gives up after the same
//   total; either closes the connection with NET_CLOSE_ERROR. The defaults find a dead peer in
//   60 s; NetworkSetKeepAlive changes them for connections made afterwards (tests shorten them).
//   Nothing of it is seen on the wire above TCP.
//   A message whose bytes stop coming (the peer stalls mid-message) is given up, and its buffer
//   freed, kNetStalledMessageMs after its last byte, on the project's clock.
//
// Connection kinds (GetType): 130 TCP connection that connected out, 131 TCP connection that an
//   acceptor accepted, 2 UDP connection that connected out, 3 UDP connection that an acceptor
//   accepted. CreateTcpCon and CreateTcpMediaCon make the same kind of connection.
//
// Options
//   SetOption(NET_OPT_MEDIA_MODE_RESET, null) and SetOption(NET_OPT_MEDIA_MODE, &u32 mode 0..2)
//   record a media delivery mode that GetOption reads back; delivery itself does not change
//   (TCP is always reliable and ordered, UDP always best effort). Other values are refused (-1).
//   GetOption(NET_OPT_PEER_ADDRESS_PTR, out) stores in *(const sockaddr_in**)out a pointer to the
//   peer's address (port at +2, IPv4 at +4, network order), valid while the connection lives.
//   GetOption(NET_OPT_PEER_ADDRESS, out) copies the same 16-byte address to out.
//   Both give the peer's address: the endpoints built from them name the server that was
//   reached. Before the connection has a peer both fail (-1).
//
// Acceptors
//   Listen(port, 0) binds the port (0: any free port) and returns the port it listens on, 0 on
//   failure, and 0 while it listens already. Acceptors bind all interfaces unless
//   NetworkSetBindAddress names one address; tests set a 127.x address so that nothing listens
//   beyond loopback. An accepted connection has no sink until OnAccept gives it one with
//   SetSink; a TCP one reads nothing until then, so no message is lost. Closing a UDP acceptor
//   stops new peers; the connections it accepted keep its port until they are closed.
//
// Timers
//   Timers, and the UDP connect's hello and time-out, run on the project's one clock
//   (platform/clock.h), so tests drive them on virtual time. Start(period, parameter) arms, or
//   re-arms from now with the new period; OnTimer(parameter, timer) then comes each period until
//   Stop. A new timer is stopped. A period of 0 counts as 1 ms.
//
// Destroying the caller of a callback
//   NetworkRunAfterCallbacks runs a call once no callback of the library is running on this
//   thread: at once outside callbacks, else when the outermost one has returned. Layers above
//   free their own objects with it when they are destroyed from inside one of their events.
//
// Sending together
//   A TCP message leaves as it is sent, even inside a callback: a callback that runs a modal
//   loop waits for the answer to what it sent. While a NetSendTogether lives on the thread, the
//   TCP messages sent are kept instead, and each connection's leave in one system call when the
//   outermost one ends; the bytes on the wire are the same. For messages that follow one another
//   with nothing waited for in between, such as the segments of one request.

#include <cstdint>
#include <functional>

constexpr uint32_t kNetMaxMessage = 16u * 1024u * 1024u;
constexpr int kNetMaxDatagram = 65507 - 1;
constexpr uint32_t kNetUdpHelloInterval = 500;
constexpr int kNetUdpHelloCount = 6;
constexpr uint32_t kNetUdpConnectTimeout = 3000;
constexpr uint32_t kNetStalledMessageMs = 180000;
constexpr uint32_t kNetKeepAliveIdleSeconds = 30;
constexpr uint32_t kNetKeepAliveIntervalSeconds = 5;
constexpr uint32_t kNetKeepAliveCount = 6;

enum NetConnectResult : int {
    NET_CONNECT_OK = 0,
    NET_CONNECT_REFUSED = 1,
    NET_CONNECT_TIMEOUT = 2,
    NET_CONNECT_ERROR = 3,
};

enum NetCloseReason : int {
    NET_CLOSE_PEER = 1,
    NET_CLOSE_ERROR = 2,
    NET_CLOSE_PROTOCOL = 3,
    NET_CLOSE_STALLED = 4,
};

enum NetConnectionMode : int {
    NET_MODE_UDP = 1,
    NET_MODE_TCP = 2,
};

enum NetConnectionType : int {
    NET_TYPE_UDP = 2,
    NET_TYPE_UDP_ACCEPTED = 3,
    NET_TYPE_TCP = 130,
    NET_TYPE_TCP_ACCEPTED = 131,
};

enum NetOption : uint32_t {
    NET_OPT_MEDIA_MODE_RESET = 0x28002,
    NET_OPT_MEDIA_MODE = 0x28003,
    NET_OPT_PEER_ADDRESS = 0x32004,
    NET_OPT_PEER_ADDRESS_PTR = 0x32005,
};

class INetConnection;
class INetAcceptor;
class INetTimer;

class INetConnectionSink {
public:
    virtual int OnConnect(int result, INetConnection* connection) = 0;
    virtual int OnClose(int reason, INetConnection* connection) = 0;
    virtual int OnReceiveMedia(const uint8_t* data, int length, INetConnection* connection) = 0;
    // Never called by the library; kept so that sinks keep their shape.
    virtual int OnReserved(void* argument) = 0;
    virtual int OnReceive(const uint8_t* data, int length, INetConnection* connection)
    {
        (void)data;
        (void)length;
        (void)connection;
        return 0;
    }
    virtual ~INetConnectionSink() = default;
};

class INetAcceptorSink {
public:
    virtual int OnAccept(INetConnection* connection) = 0;
    virtual ~INetAcceptorSink() = default;
};

class INetTimerSink {
public:
    virtual int OnTimer(uintptr_t parameter, INetTimer* timer) = 0;
    virtual ~INetTimerSink() = default;
};

class INetConnection {
public:
    virtual int Connect(uint32_t ipv4, uint16_t port, int mode, int reserved) = 0;
    virtual int Close(int reserved) = 0;
    virtual int SetSink(INetConnectionSink* sink) = 0;
    // Both sends answer 0 when the message was taken, -1 when not connected or too long.
    virtual int SendMedia(const uint8_t* data, int length) = 0;
    virtual int Send(const uint8_t* data, int length) = 0;
    virtual int SetOption(uint32_t code, const void* value) = 0;
    virtual int GetOption(uint32_t code, void* out) = 0;
    virtual int GetType() = 0;

protected:
    virtual ~INetConnection() = default;
};

class INetAcceptor {
public:
    virtual uint16_t Listen(uint16_t port, int reserved) = 0;
    virtual int Close() = 0;

protected:
    virtual ~INetAcceptor() = default;
};

class INetTimer {
public:
    virtual int Start(uint32_t milliseconds, uintptr_t parameter) = 0;
    virtual int Stop() = 0;

protected:
    virtual ~INetTimer() = default;
};

void NetworkInit();
void NetworkFini();

INetConnection* CreateTcpCon(INetConnectionSink* sink);
INetConnection* CreateTcpMediaCon(INetConnectionSink* sink);
INetConnection* CreateUdpMediaCon(INetConnectionSink* sink, INetAcceptor* udp_acceptor);
INetAcceptor* CreateTcpMediaAcceptor(INetAcceptorSink* sink);
INetAcceptor* CreateUdpMediaAcceptor(INetAcceptorSink* sink);
INetTimer* CreateNetTimer(INetTimerSink* sink);

void NetworkDestroyConnection(INetConnection* connection);
void NetworkDestroyAcceptor(INetAcceptor* acceptor);
void NetworkDestroyTimer(INetTimer* timer);

// The address acceptors bind (host order); 0, the default, means every interface.
void NetworkSetBindAddress(uint32_t ipv4);
uint32_t NetworkGetBindAddress();

// Keep-alive of the TCP connections made from now on (each value at least 1).
void NetworkSetKeepAlive(uint32_t idle_seconds, uint32_t interval_seconds, uint32_t count);

void NetworkRunAfterCallbacks(std::function<void()> call);

class NetSendTogether {
public:
    NetSendTogether();
    ~NetSendTogether();
    NetSendTogether(const NetSendTogether&) = delete;
    NetSendTogether& operator=(const NetSendTogether&) = delete;
};
