#pragma once

// The simulated media server: TCP and UDP on one port of the library's bind address (tests set
// a 127.x address), each connection logged in by challenge and MD5 as a command connection or
// as the media connection of a camera key. Answers from its state, records every request and
// every acknowledgement, and streams its frames while a camera's media is open. The network
// library must be initialised on the calling thread.

#include "ZSimState.h"
#include "platform/net/Network.h"
#include "platform/time/clock.h"

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace zsim {

class ZSimServer : public INetAcceptorSink, public INetTimerSink {
public:
    explicit ZSimServer(ZState& state) : state_(state) {}
    ~ZSimServer() override;
    ZSimServer(const ZSimServer&) = delete;
    ZSimServer& operator=(const ZSimServer&) = delete;

    // Listens on TCP and UDP at port (0: any free port for TCP, then the same for UDP), except
    // where a knob refuses the transport. The port, 0 on failure.
    uint16_t Start(uint16_t port);
    uint16_t Port() const { return port_; }
    // Sends a message (35, 118, 124, 179...) on every logged-in command connection.
    void Push(uint8_t command, const std::vector<uint8_t>& body, uint16_t status = 0);
    // Closes every connection now.
    void DropLinks();
    // Stops taking TCP connections; those taken stay.
    void CloseTcpListener();
    size_t LinkCount() const { return links_.size(); }
    size_t StreamingCount() const;

    int OnAccept(INetConnection* connection) override;
    int OnTimer(uintptr_t parameter, INetTimer* timer) override;

private:
    struct Link;
    struct Out {
        bool media = false;
        std::vector<uint8_t> bytes;
    };

    void OnMessage(Link& link, const uint8_t* data, size_t length);
    void Answer(Link& link, const uint8_t command, const std::vector<uint8_t>& body);
    std::vector<uint8_t> CommandReply(Link& link, uint8_t command, const std::vector<uint8_t>& body,
                                      uint16_t& status);
    std::vector<uint8_t> OnlineReply(const std::vector<uint8_t>& request);
    std::vector<uint8_t> IntraReply(const std::vector<uint8_t>& request);
    void Queue(const std::shared_ptr<Link>& link, std::vector<Out> out);
    void Send(Link& link, const std::vector<Out>& out);
    void StartStream(Link& link, uint32_t streamKind);
    void StreamNext(Link& link);
    void OnAck(Link& link, const std::vector<uint8_t>& body);
    void Close(Link& link);
    std::shared_ptr<Link> Find(Link* link);

    ZState& state_;
    INetAcceptor* tcp_ = nullptr;
    INetAcceptor* udp_ = nullptr;
    INetTimer* timer_ = nullptr;
    uint16_t port_ = 0;
    std::vector<std::shared_ptr<Link>> links_;
    std::set<platform::TimerId> pending_;
};

std::vector<uint8_t> Header(uint8_t command, uint16_t status, uint16_t total, uint16_t index, uint16_t version,
                            size_t bodyLength);

}  // namespace zsim
