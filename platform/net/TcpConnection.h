#pragma once

// A TCP connection of the network library: non-blocking socket, Qt socket notifiers, the
// length-prefixed framing of Network.h.

#include "ConnectionOptions.h"
#include "NetContext.h"
#include "Network.h"
#include "TcpFrameReader.h"

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace platform::net {

class TcpConnection final : public INetConnection, public NetObject {
public:
    TcpConnection(NetContext& context, INetConnectionSink* sink);
    // A connection an acceptor accepted: connected from the start.
    TcpConnection(NetContext& context, int fd, const sockaddr_in& peer);
    ~TcpConnection() override;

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

private:
    enum class State { kIdle, kConnecting, kConnected, kClosed };

    int Queue(bool media, const uint8_t* data, int length);
    void Watch();
    void OnReadable();
    void OnWritable();
    void FinishConnect();
    bool Flush();
    void SendKept();
    void Deliver(bool media, const std::vector<uint8_t>& body);
    // Closes the socket and tells the sink, unless the connection is closed already.
    void Lose(int reason);
    void Later(std::function<void()> call);
    void CloseSocket();
    // Gives up a message whose bytes stopped coming; checked against the last byte's time.
    void WatchStall();
    void ArmStall(uint64_t due_ms);
    void OnStallDue();

    NetContext& context_;
    INetConnectionSink* sink_;
    State state_ = State::kIdle;
    bool accepted_ = false;
    int fd_ = -1;
    sockaddr_in peer_{};
    bool has_peer_ = false;
    ConnectionOptions options_;
    TcpFrameReader reader_{kNetMaxMessage};
    std::vector<uint8_t> out_;
    size_t out_sent_ = 0;
    uint64_t last_byte_ms_ = 0;
    uint64_t stall_timer_ = 0;
    bool send_kept_ = false;  // kept by a NetSendTogether, to leave when it ends
    uint64_t sent_ = 0;       // messages taken to send
    uint64_t delivered_ = 0;  // messages read whole and passed to the sink, if any
    QObjectPtr<QSocketNotifier> read_notifier_;
    QObjectPtr<QSocketNotifier> write_notifier_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::net
