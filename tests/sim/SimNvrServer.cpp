/*
 * Carries packets between the network library and one SimNvr. Each accepted connection becomes a
 * Link with its own session; a request enters through OnReceive, and its replies leave at once,
 * wait in held_ for ReleaseHeld, or wait in delayed_ for a timer. Both queues keep raw Link
 * pointers, so a link whose connection closed stays in links_ until DropLinks or the destructor.
 */
#include "SimNvrServer.h"

#include "platform/windows/event_loop.h"
#include <algorithm>
#include <cstdlib>

namespace nvrsim {

SimNvrServer::~SimNvrServer() {
    links_.clear();
    for (INetAcceptor* acceptor : {tcp_, udp_}) {
        if (acceptor == nullptr) continue;
        acceptor->Close();
        NetworkDestroyAcceptor(acceptor);
    }
}

bool SimNvrServer::Start(uint16_t tcpPort, uint16_t udpPort) {
    return StartTcp(tcpPort) != 0 && StartUdp(udpPort) != 0;
}

// The acceptor is created once and reused by a later call. The port returned is the one Listen
// reports, so passing 0 still tells the caller where to connect.
uint16_t SimNvrServer::StartTcp(uint16_t port) {
    if (tcp_ == nullptr) tcp_ = CreateTcpMediaAcceptor(this);
    if (tcp_ == nullptr) return 0;
    tcpPort_ = tcp_->Listen(port, 0);
    return tcpPort_;
}

uint16_t SimNvrServer::StartUdp(uint16_t port) {
    if (udp_ == nullptr) udp_ = CreateUdpMediaAcceptor(this);
    if (udp_ == nullptr) return 0;
    udpPort_ = udp_->Listen(port, 0);
    return udpPort_;
}

uint32_t SimNvrServer::ReplyDelayOfEnvironment() {
    const char* text = std::getenv("NVRSIM_REPLY_DELAY_MS");
    return text != nullptr ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : 0;
}

void SimNvrServer::DropLinks() {
    // The queues go first, since their entries point at the links destroyed below.
    held_.clear();
    delayed_.clear();
    delayedPackets_ = 0;
    for (auto& link : links_) link->Close();
    links_.clear();
}

void SimNvrServer::Push(const SimReply& reply) {
    const std::vector<Packet> packets = nvr_.Unasked(reply);
    for (auto& link : links_)
        if (link->LoggedIn()) link->Send(packets);
    RestartIfPending();
}

void SimNvrServer::RestartIfPending() {
    SimFirmware& firmware = nvr_.State().settings.firmware;
    if (!firmware.restartPending) return;
    // The NVR restarts once its answer is out: every link drops, outside the link's callback.
    firmware.restartPending = false;
    // The empty entry without a link queues behind the replies already waiting, so they leave
    // before the links drop.
    if (replyDelayMs > 0) {
        Delay(nullptr, {});
        return;
    }
    // Dropping here would destroy the Link whose OnReceive may still be running. The weak pointer
    // keeps the posted call from touching a server destroyed in the meantime.
    platform::PostToUiThread([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) DropLinks();
    });
}

void SimNvrServer::Delay(Link* link, std::vector<Packet> packets) {
    delayedPackets_ += packets.size();
    delayed_.push_back({++delayedSequence_, link, std::move(packets)});
    platform::RunAfterRealTime(replyDelayMs, [this, alive = std::weak_ptr<bool>(alive_), sequence = delayedSequence_] {
        if (alive.lock()) SendDelayedUpTo(sequence);
    });
}

// Sends by sequence, not by timer, so order holds even if timers fire out of turn: if the timer of
// entry 3 comes first, it sends 1, 2 and 3, and the other two find nothing left. A restart entry
// empties the queue through DropLinks, which ends the loop.
void SimNvrServer::SendDelayedUpTo(uint64_t sequence) {
    while (!delayed_.empty() && delayed_.front().sequence <= sequence) {
        Delayed next = std::move(delayed_.front());
        delayed_.pop_front();
        delayedPackets_ -= next.packets.size();
        if (next.link == nullptr)
            DropLinks();
        else
            next.link->SendNow(next.packets);
    }
}

void SimNvrServer::ReleaseHeld(bool newestFirst) {
    std::vector<Held> held = std::move(held_);
    held_.clear();
    // Only whole requests change places; the packets of one reply keep their order.
    if (newestFirst) std::reverse(held.begin(), held.end());
    for (const Held& h : held) h.link->Send(h.packets);
}

size_t SimNvrServer::OpenLinks() const {
    return static_cast<size_t>(
        std::count_if(links_.begin(), links_.end(), [](const std::unique_ptr<Link>& link) { return link->Open(); }));
}

int SimNvrServer::OnAccept(INetConnection* connection) {
    links_.push_back(std::make_unique<Link>(*this, connection));
    connection->SetSink(links_.back().get());
    return 0;
}

SimNvrServer::Link::~Link() {
    if (connection_ != nullptr) NetworkDestroyConnection(connection_);
}

void SimNvrServer::Link::Close() {
    if (connection_ == nullptr) return;
    connection_->Close(0);
    NetworkDestroyConnection(connection_);
    connection_ = nullptr;
}

int SimNvrServer::Link::OnClose(int, INetConnection* connection) {
    // The library allows destroying the connection from its own callback.
    NetworkDestroyConnection(connection);
    // Keeps Close and the destructor from destroying the connection twice, and makes SendNow
    // discard packets still waiting for this link.
    connection_ = nullptr;
    return 0;
}

void SimNvrServer::Link::Send(const std::vector<Packet>& packets) {
    if (server_.replyDelayMs > 0)
        server_.Delay(this, packets);
    else
        SendNow(packets);
}

void SimNvrServer::Link::SendNow(const std::vector<Packet>& packets) {
    if (connection_ == nullptr) return;
    for (const Packet& packet : packets) connection_->Send(packet.data(), static_cast<int>(packet.size()));
}

int SimNvrServer::Link::OnReceive(const uint8_t* data, int length, INetConnection*) {
    ++server_.packetsReceived_;
    std::vector<Packet> replies = server_.nvr_.OnPacket(session_, data, static_cast<size_t>(length));
    if (server_.holdReplies && !replies.empty()) {
        server_.held_.push_back({this, std::move(replies)});
        return 0;
    }
    if (!replies.empty()) Send(replies);
    // Comes after Send, so a restart caused by this request queues behind its own answer.
    server_.RestartIfPending();
    return 0;
}

}  // namespace nvrsim
