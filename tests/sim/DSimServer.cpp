/*
 * Connects the simulated protocol to the network library. Both acceptors report to the server,
 * which wraps each accepted connection in a Link; the Link passes received bytes to the shared
 * DSim and sends back the packets it returns. Dial makes outgoing connections, each watched by a
 * Dialer. Link and Dialer own their connection until it closes, and the server keeps the objects
 * themselves afterwards.
 */
#include "DSimServer.h"

#include "SimDial.h"

#include <netinet/in.h>

namespace dsim {

namespace {

void Release(INetAcceptor*& acceptor)
{
    if (acceptor == nullptr)
        return;
    acceptor->Close();
    NetworkDestroyAcceptor(acceptor);
    acceptor = nullptr;
}

}  // namespace

// Links refer to the server's DSim, so they go while it still exists, and the connections go
// before the acceptors.
DSimServer::~DSimServer()
{
    links_.clear();
    dialers_.clear();
    Release(tcp_);
    Release(udp_);
}

uint16_t DSimServer::Start(uint16_t port, bool withUdp)
{
    // A free TCP port may be taken for UDP: try a few.
    for (int attempt = 0; attempt < 20 && port_ == 0; ++attempt) {
        Release(tcp_);
        Release(udp_);
        tcp_ = CreateTcpMediaAcceptor(this);
        udp_ = withUdp ? CreateUdpMediaAcceptor(this) : nullptr;
        if (tcp_ == nullptr || (withUdp && udp_ == nullptr))
            break;
        const uint16_t tcpPort = tcp_->Listen(port, 0);
        // With port 0, TCP picks the number and UDP must get the same one; otherwise both are
        // released and another pair is tried, up to 20 times. A fixed port gets a single attempt.
        if (tcpPort != 0 && (!withUdp || udp_->Listen(tcpPort, 0) == tcpPort))
            port_ = tcpPort;
        if (port != 0)
            break;
    }
    if (port_ == 0) {
        Release(tcp_);
        Release(udp_);
    }
    return port_;
}

void DSimServer::Broadcast(const Packet& packet)
{
    for (auto& link : links_)
        link->Send(packet);
}

void DSimServer::DropLinks()
{
    for (auto& link : links_)
        link->Close();
    links_.clear();
}

bool DSimServer::Dial(bool udp, uint32_t address, uint16_t port, const std::vector<uint8_t>& greeting)
{
    if (address == 0 && links_.empty())
        return false;
    if (address == 0)
        address = links_.front()->PeerAddress();
    // The sink must exist before dialling, so the connection is filled in afterwards. Holding it
    // by unique_ptr keeps its address fixed as `dialers_` grows.
    auto dialer = std::make_unique<Dialer>(nullptr, greeting);
    INetConnection* connection = simdial::DialOut(dialer.get(), udp, address, port);
    if (connection == nullptr)
        return false;
    dialer->connection_ = connection;
    dialers_.push_back(std::move(dialer));
    return true;
}

// `connected` is never reset, so a dialled connection that has since closed counts here and in
// DialsClosed.
size_t DSimServer::DialsConnected() const
{
    size_t n = 0;
    for (const auto& dialer : dialers_)
        n += dialer->connected ? 1 : 0;
    return n;
}

size_t DSimServer::DialsClosed() const
{
    size_t n = 0;
    for (const auto& dialer : dialers_)
        n += dialer->closed ? 1 : 0;
    return n;
}

int DSimServer::OnAccept(INetConnection* connection)
{
    links_.push_back(std::make_unique<Link>(*this, connection));
    connection->SetSink(links_.back().get());
    return 0;
}

DSimServer::Link::Link(DSimServer& server, INetConnection* connection) : server_(server), connection_(connection)
{
    sockaddr_in peer{};
    // If the peer cannot be read, address and port stay 0. Both are turned into host order, as
    // LinkState expects.
    if (connection->GetOption(NET_OPT_PEER_ADDRESS, &peer) >= 0) {
        state_.peerAddress = ntohl(peer.sin_addr.s_addr);
        state_.peerPort = ntohs(peer.sin_port);
    }
}

DSimServer::Link::~Link()
{
    Close();
}

void DSimServer::Link::Close()
{
    if (connection_ == nullptr)
        return;
    connection_->Close(0);
    NetworkDestroyConnection(connection_);
    connection_ = nullptr;
}

void DSimServer::Link::Send(const Packet& packet)
{
    if (connection_ != nullptr)
        connection_->Send(packet.data(), int(packet.size()));
}

int DSimServer::Link::OnClose(int, INetConnection* connection)
{
    NetworkDestroyConnection(connection);
    // Clearing the pointer keeps a later Close, including the destructor's, from destroying the
    // connection twice.
    connection_ = nullptr;
    return 0;
}

int DSimServer::Link::OnReceive(const uint8_t* data, int length, INetConnection*)
{
    for (const Packet& packet : server_.sim_.OnPacket(state_, data, size_t(length)))
        Send(packet);
    // Checked after the replies so that they are sent before the link closes.
    if (state_.close)
        Close();
    return 0;
}

DSimServer::Dialer::~Dialer()
{
    if (connection_ != nullptr) {
        connection_->Close(0);
        NetworkDestroyConnection(connection_);
    }
}

int DSimServer::Dialer::OnConnect(int result, INetConnection* connection)
{
    if (result != 0)
        return 0;
    connected = true;
    // Uses the connection passed in, so the greeting does not depend on Dial having stored
    // `connection_`.
    if (!greeting_.empty())
        connection->Send(greeting_.data(), int(greeting_.size()));
    return 0;
}

int DSimServer::Dialer::OnClose(int, INetConnection* connection)
{
    closed = true;
    NetworkDestroyConnection(connection);
    connection_ = nullptr;
    return 0;
}

}  // namespace dsim
