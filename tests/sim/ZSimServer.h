#pragma once

// The simulated media server: TCP and UDP on one port of the library's bind address (tests set
// a 127.x address), each connection logged in by challenge and MD5 as a command connection or
// as the media connection of a camera key. It can listen on further ports, each serving,
// refusing or silent by its knob, dial a client's media-connection listener with a greeting
// (the dialled connection is then served like a taken one), or relay to another server. Answers from its state, records every request and
// every acknowledgement, and streams its frames while a camera's media is open. The network
// library must be initialised on the calling thread.

#include "ZSimRelay.h"
#include "ZSimState.h"
#include "platform/net/Network.h"
#include "platform/time/clock.h"

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace zsim {

class ZSimServer : public INetTimerSink {
public:
    explicit ZSimServer(ZState& state);
    ~ZSimServer() override;
    ZSimServer(const ZSimServer&) = delete;
    ZSimServer& operator=(const ZSimServer&) = delete;

    // Listens on TCP and UDP at port (0: any free port for TCP, then the same for UDP), except
    // where a knob refuses the transport. The port, 0 on failure.
    uint16_t Start(uint16_t port);
    uint16_t Port() const { return port_; }
    // Listens on one more port, TCP and UDP alike (0: any free port). The port, 0 on failure.
    uint16_t Listen(uint16_t port);
    // Opens a connection to a client's media-connection listener and greets it once connected.
    bool Dial(const ZDial& dial);
    // Sends a message (35, 118, 124, 179...) on every logged-in command connection.
    void Push(uint8_t command, const std::vector<uint8_t>& body, uint16_t status = 0);
    // Closes every connection now.
    void DropLinks();
    // Stops taking TCP connections; those taken stay.
    void CloseTcpListener();
    size_t LinkCount() const { return links_.size(); }
    struct LinkInfo {
        uint16_t port = 0;
        bool udp = false;
        bool dialled = false;
        bool connected = false;
        bool media = false;
        bool loggedIn = false;
        uint32_t cameraKey = 0;
    };
    std::vector<LinkInfo> Links() const;
    // Closes one connection (an index into Links()); the client sees it closed.
    void CloseLink(size_t index);
    size_t RelayedCount() const { return relay_.PipeCount(); }
    size_t StreamingCount() const;

    int OnTimer(uintptr_t parameter, INetTimer* timer) override;

private:
    struct Link;
    struct Door;
    struct Out {
        bool media = false;
        std::vector<uint8_t> bytes;
    };

    void Accept(INetConnection* connection, uint16_t port, bool udp);
    void OnDialled(Link& link, int result);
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
    std::vector<std::unique_ptr<Door>> doors_;
    ZSimRelay relay_{state_};
    INetTimer* timer_ = nullptr;
    uint16_t port_ = 0;
    std::vector<std::shared_ptr<Link>> links_;
    std::set<platform::TimerId> pending_;
};

std::vector<uint8_t> Header(uint8_t command, uint16_t status, uint16_t total, uint16_t index, uint16_t version,
                            size_t bodyLength);

}  // namespace zsim
