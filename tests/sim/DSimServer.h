#pragma once

// Serves the simulated directory server over the network library, TCP and UDP on one port of
// the library's bind address (a 127.x address in tests), and dials a client's media listener.
// The network library must be started on the calling thread.

#include "DSim.h"
#include "platform/net/Network.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dsim {

class DSimServer : public INetAcceptorSink {
public:
    explicit DSimServer(State& state) : sim_(state) {}
    ~DSimServer() override;
    DSimServer(const DSimServer&) = delete;
    DSimServer& operator=(const DSimServer&) = delete;

    // Port 0 takes a free port for both. The port, 0 when either listener cannot start.
    // Without UDP the port answers TCP alone (UDP attempts are refused or time out).
    uint16_t Start(uint16_t port, bool withUdp = true);
    uint16_t Port() const { return port_; }
    size_t Links() const { return links_.size(); }

    // Sends a packet on every link (reply 118, or any bytes a test wants to push).
    void Broadcast(const Packet& packet);
    // Closes every link; the clients see them closed.
    void DropLinks();
    // Connects to `address` (0: the first link's client) on `port`, TCP or UDP, and sends the
    // greeting once connected (nothing when it is empty). False when the attempt cannot start.
    bool Dial(bool udp, uint32_t address, uint16_t port, const std::vector<uint8_t>& greeting);
    size_t DialsConnected() const;
    // Dialled connections the client has closed.
    size_t DialsClosed() const;

    int OnAccept(INetConnection* connection) override;

    DSim& sim() { return sim_; }

private:
    class Link : public INetConnectionSink {
    public:
        Link(DSimServer& server, INetConnection* connection);
        ~Link() override;
        void Close();
        void Send(const Packet& packet);
        int OnConnect(int, INetConnection*) override { return 0; }
        int OnClose(int reason, INetConnection* connection) override;
        int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
        int OnReserved(void*) override { return 0; }
        int OnReceive(const uint8_t* data, int length, INetConnection* connection) override;
        uint32_t PeerAddress() const { return state_.peerAddress; }

    private:
        DSimServer& server_;
        INetConnection* connection_;
        LinkState state_;
    };

    class Dialer : public INetConnectionSink {
    public:
        Dialer(INetConnection* connection, std::vector<uint8_t> greeting)
            : connection_(connection), greeting_(std::move(greeting)) {}
        ~Dialer() override;
        int OnConnect(int result, INetConnection* connection) override;
        int OnClose(int, INetConnection*) override;
        int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
        int OnReserved(void*) override { return 0; }
        INetConnection* connection_;
        std::vector<uint8_t> greeting_;
        bool connected = false;
        bool closed = false;
    };

    DSim sim_;
    INetAcceptor* tcp_ = nullptr;
    INetAcceptor* udp_ = nullptr;
    uint16_t port_ = 0;
    std::vector<std::unique_ptr<Link>> links_;
    std::vector<std::unique_ptr<Dialer>> dialers_;
};

}  // namespace dsim
