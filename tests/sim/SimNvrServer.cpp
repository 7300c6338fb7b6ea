#include "SimNvrServer.h"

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
    tcp_ = CreateTcpMediaAcceptor(this);
    udp_ = CreateUdpMediaAcceptor(this);
    if (tcp_ == nullptr || udp_ == nullptr) return false;
    tcpPort_ = tcp_->Listen(tcpPort, 0);
    udpPort_ = udp_->Listen(udpPort, 0);
    return tcpPort_ != 0 && udpPort_ != 0;
}

int SimNvrServer::OnAccept(INetConnection* connection) {
    links_.push_back(std::make_unique<Link>(*this, connection));
    connection->SetSink(links_.back().get());
    return 0;
}

SimNvrServer::Link::~Link() {
    if (connection_ != nullptr) NetworkDestroyConnection(connection_);
}

int SimNvrServer::Link::OnClose(int, INetConnection* connection) {
    // The library allows destroying the connection from its own callback.
    NetworkDestroyConnection(connection);
    connection_ = nullptr;
    return 0;
}

int SimNvrServer::Link::OnReceive(const uint8_t* data, int length, INetConnection* connection) {
    ++server_.packetsReceived_;
    for (const Packet& packet : server_.nvr_.OnPacket(session_, data, static_cast<size_t>(length)))
        connection->Send(packet.data(), static_cast<int>(packet.size()));
    return 0;
}

}  // namespace nvrsim
