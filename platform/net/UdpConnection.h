#pragma once

// A UDP connection of the network library: the hello/answer connect, kind-byte framing and bye
// of Network.h, over a socket of its own or over the port of a UDP acceptor.

#include "ConnectionOptions.h"
#include "platform/time/clock.h"
#include "NetContext.h"
#include "Network.h"

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::net {

class UdpSocket;

class UdpConnection final : public INetConnection, public NetObject {
public:
    // A connection that connects out; tied_socket, when given, is the acceptor's socket it sends from.
    UdpConnection(NetContext& context, INetConnectionSink* sink, std::shared_ptr<UdpSocket> tied_socket);
    // A connection an acceptor accepted from peer: connected from the start.
    UdpConnection(NetContext& context, std::shared_ptr<UdpSocket> socket, const sockaddr_in& peer);
    ~UdpConnection() override;

    int Connect(uint32_t ipv4, uint16_t port, int mode, int reserved) override;
    int Close(int reserved) override;
    int SetSink(INetConnectionSink* sink) override;
    int SendMedia(const uint8_t* data, int length) override;
    int Send(const uint8_t* data, int length) override;
    int SetOption(uint32_t code, const void* value) override;
    int GetOption(uint32_t code, void* out) override;
    int GetType() override;
    void Shutdown() override;
    NetEnd End() const override;

    // From the socket: one datagram of this connection's peer, after its kind byte.
    void OnDatagram(uint8_t kind, const uint8_t* data, int length);
    // From the socket: the system reported an error for this peer.
    void OnSocketError(int error);

private:
    enum class State { kIdle, kConnecting, kConnected, kClosed };

    void SendHello();
    int SendData(uint8_t kind, const uint8_t* data, int length);
    void ScheduleHello();
    void FailConnect(int result);
    void Lose(int reason);
    void Detach();
    void CancelTimers();

    NetContext& context_;
    INetConnectionSink* sink_;
    State state_ = State::kIdle;
    bool accepted_ = false;
    std::shared_ptr<UdpSocket> tied_socket_;
    std::shared_ptr<UdpSocket> socket_;
    sockaddr_in peer_{};
    bool has_peer_ = false;
    uint32_t token_ = 0;
    int hellos_sent_ = 0;
    platform::TimerId hello_timer_ = 0;
    platform::TimerId timeout_timer_ = 0;
    ConnectionOptions options_;
    uint64_t sent_ = 0;       // data datagrams (no media) the system took
    uint64_t delivered_ = 0;  // data datagrams read while connected, passed to the sink if any
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::net
