#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "SimNvr.h"
#include "platform/net/Network.h"

namespace nvrsim {

// Serves a SimNvr over the network library, on TCP and UDP, each connection with its own
// session (its own login). Listens on the library's bind address, which tests set to a
// 127.x address; the network library must be initialised on the calling thread.
class SimNvrServer : public INetAcceptorSink {
public:
    explicit SimNvrServer(SimNvr& nvr) : nvr_(nvr) {}
    ~SimNvrServer() override;
    SimNvrServer(const SimNvrServer&) = delete;
    SimNvrServer& operator=(const SimNvrServer&) = delete;

    // Port 0 takes any free port. False when either listener cannot start.
    bool Start(uint16_t tcpPort, uint16_t udpPort);
    // One listener alone; the port listened on, 0 on failure.
    uint16_t StartTcp(uint16_t port);
    uint16_t StartUdp(uint16_t port);
    // Closes every connection now; the clients see them closed.
    void DropLinks();
    // Sends a reply unasked to every logged-in client.
    void Push(const SimReply& reply);
    // While set, the replies to each request are kept instead of sent, until ReleaseHeld sends
    // them, request by request, in arrival order or newest first (a peer answering out of order).
    bool holdReplies = false;
    void ReleaseHeld(bool newestFirst);
    // Every packet the NVR sends leaves this many ms of real time after it would have, in the
    // order sent, and a restart waits for them: an NVR that is slow, or a loaded machine. 0
    // sends at once. Starts as NVRSIM_REPLY_DELAY_MS in the environment says, else 0.
    uint32_t replyDelayMs = ReplyDelayOfEnvironment();
    static uint32_t ReplyDelayOfEnvironment();
    // Packets waiting for their delay.
    size_t DelayedPackets() const { return delayedPackets_; }
    uint16_t TcpPort() const { return tcpPort_; }
    uint16_t UdpPort() const { return udpPort_; }
    size_t PacketsReceived() const { return packetsReceived_; }
    // The connections accepted and still open. A UDP one counts from its first hello, which
    // has been answered by then.
    size_t OpenLinks() const;
    size_t HeldReplies() const { return held_.size(); }

    int OnAccept(INetConnection* connection) override;

private:
    class Link;
    struct Held {
        Link* link;
        std::vector<Packet> packets;
    };
    std::vector<Held> held_;
    void RestartIfPending();

    // What waits for the delay: packets for a link, or (no link) the restart's drop of every link.
    struct Delayed {
        uint64_t sequence;
        Link* link;
        std::vector<Packet> packets;
    };
    std::deque<Delayed> delayed_;
    uint64_t delayedSequence_ = 0;
    size_t delayedPackets_ = 0;
    void Delay(Link* link, std::vector<Packet> packets);
    void SendDelayedUpTo(uint64_t sequence);

    class Link : public INetConnectionSink {
    public:
        Link(SimNvrServer& server, INetConnection* connection) : server_(server), connection_(connection) {}
        ~Link() override;
        void Close();
        // After the server's delay, when it has one.
        void Send(const std::vector<Packet>& packets);
        void SendNow(const std::vector<Packet>& packets);
        bool LoggedIn() const { return session_.loggedIn; }
        bool Open() const { return connection_ != nullptr; }
        int OnConnect(int, INetConnection*) override { return 0; }
        int OnClose(int reason, INetConnection* connection) override;
        int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
        int OnReserved(void*) override { return 0; }
        int OnReceive(const uint8_t* data, int length, INetConnection* connection) override;

    private:
        SimNvrServer& server_;
        INetConnection* connection_;
        SimSession session_;
    };

    SimNvr& nvr_;
    INetAcceptor* tcp_ = nullptr;
    INetAcceptor* udp_ = nullptr;
    uint16_t tcpPort_ = 0;
    uint16_t udpPort_ = 0;
    size_t packetsReceived_ = 0;
    std::vector<std::unique_ptr<Link>> links_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nvrsim
