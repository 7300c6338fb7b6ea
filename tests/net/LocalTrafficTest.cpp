// The count of messages on their way between two connections of the test's own thread: what a
// page test waits on instead of a quiet spell.
#include "NetTestSupport.h"

#include "platform/net/LocalTraffic.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rivozor::test {
namespace {

// Takes the connections it is offered and reads nothing of them until told to.
struct SlowServer : RecordingSink {
    int OnAccept(INetConnection* connection) override
    {
        accepted.push_back(connection);
        return 0;
    }
};

class LocalTrafficTest : public NetTest {
protected:
    void TearDown() override
    {
        for (INetConnection* connection : server_.accepted)
            NetworkDestroyConnection(connection);
        if (client_ != nullptr)
            NetworkDestroyConnection(client_);
        if (acceptor_ != nullptr)
            NetworkDestroyAcceptor(acceptor_);
        NetTest::TearDown();
    }

    void Connect()
    {
        acceptor_ = CreateTcpMediaAcceptor(&server_);
        ASSERT_NE(acceptor_, nullptr);
        port_ = acceptor_->Listen(0, 0);
        client_ = CreateTcpMediaCon(&client_sink_);
        ASSERT_EQ(client_->Connect(bind_address_, port_, NET_MODE_TCP, 0), 0);
        ASSERT_TRUE(WaitFor([&] { return !client_sink_.connects.empty() && !server_.accepted.empty(); }));
    }

    static void Send(INetConnection* connection, int count)
    {
        const uint8_t byte = 7;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(connection->Send(&byte, 1), 0);
    }

    SlowServer server_;
    RecordingSink client_sink_;
    INetAcceptor* acceptor_ = nullptr;
    INetConnection* client_ = nullptr;
    uint16_t port_ = 0;
};

TEST_F(LocalTrafficTest, MessagesAreOnTheirWayUntilTheOtherEndHasHandedThemToItsSink)
{
    Connect();
    ASSERT_EQ(server_.accepted.size(), 1u);
    INetConnection* server_side = server_.accepted[0];
    EXPECT_TRUE(platform::UndeliveredLocalMessages().empty());
    const uint64_t moved = platform::LocalMessagesMoved();

    // The server reads nothing before it has a sink: the loop may run, they wait.
    Send(client_, 3);
    RunPending();
    RunPending();
    std::vector<platform::LocalLeg> legs = platform::UndeliveredLocalMessages();
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].messages, 3u);
    EXPECT_EQ(legs[0].to_ip, bind_address_);
    EXPECT_EQ(legs[0].to_port, port_);
    EXPECT_EQ(platform::LocalMessagesMoved(), moved + 3);

    server_side->SetSink(&server_);
    ASSERT_TRUE(WaitFor([&] { return server_.messages.size() == 3; }));
    EXPECT_TRUE(platform::UndeliveredLocalMessages().empty());
    EXPECT_EQ(platform::LocalMessagesMoved(), moved + 6);

    // The answer is on its way from the moment it is sent until the client's sink has it.
    Send(server_side, 2);
    legs = platform::UndeliveredLocalMessages();
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].messages, 2u);
    EXPECT_EQ(legs[0].from_port, port_);
    ASSERT_TRUE(WaitFor([&] { return client_sink_.messages.size() == 2; }));
    EXPECT_TRUE(platform::UndeliveredLocalMessages().empty());
}

TEST_F(LocalTrafficTest, APeerOutsideTheThreadAndAClosedConnectionAreNotCounted)
{
    // A listener of plain sockets: no end of it is the library's.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(bind_address_);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    client_ = CreateTcpMediaCon(&client_sink_);
    ASSERT_EQ(client_->Connect(bind_address_, ntohs(address.sin_port), NET_MODE_TCP, 0), 0);
    ASSERT_TRUE(WaitFor([&] { return !client_sink_.connects.empty(); }));
    Send(client_, 2);
    EXPECT_TRUE(platform::UndeliveredLocalMessages().empty());
    ::close(listener);
    NetworkDestroyConnection(client_);
    client_ = nullptr;

    Connect();
    Send(client_, 1);
    ASSERT_EQ(platform::UndeliveredLocalMessages().size(), 1u);
    client_->Close(0);
    server_.accepted[0]->Close(0);
    EXPECT_TRUE(platform::UndeliveredLocalMessages().empty());
}

// A data datagram is on its way from the moment the system took it until the other end has read
// it, over a socket of its own or over the port of the acceptor it is tied to; whatever end sent
// it on the same port, a TCP connection's count is not a UDP connection's.
TEST_F(LocalTrafficTest, DatagramsAreOnTheirWayUntilTheOtherEndHasReadThem)
{
    Connect();
    INetAcceptor* udp_acceptor = CreateUdpMediaAcceptor(&server_);
    ASSERT_NE(udp_acceptor, nullptr);
    ASSERT_EQ(udp_acceptor->Listen(port_, 0), port_) << "the UDP port of the TCP listener";
    RecordingSink own_sink, tied_sink;
    INetConnection* own = CreateUdpMediaCon(&own_sink, nullptr);
    INetAcceptor* tied_port = CreateUdpMediaAcceptor(&tied_sink);
    ASSERT_NE(tied_port, nullptr);
    ASSERT_NE(tied_port->Listen(0, 0), 0);
    INetConnection* tied = CreateUdpMediaCon(&tied_sink, tied_port);
    const size_t accepted = server_.accepted.size();
    for (INetConnection* client : {own, tied})
        ASSERT_EQ(client->Connect(bind_address_, port_, NET_MODE_UDP, 0), 0);
    ASSERT_TRUE(WaitFor([&] {
        return own_sink.connects.size() == 1 && tied_sink.connects.size() == 1 &&
               server_.accepted.size() == accepted + 2;
    }));
    EXPECT_TRUE(platform::UndeliveredLocalMessages().empty());

    Send(own, 2);
    Send(tied, 1);
    std::vector<platform::LocalLeg> legs = platform::UndeliveredLocalMessages();
    ASSERT_EQ(legs.size(), 2u);
    uint64_t on_the_way = 0;
    for (const platform::LocalLeg& leg : legs) {
        EXPECT_EQ(leg.to_port, port_);
        on_the_way += leg.messages;
    }
    EXPECT_EQ(on_the_way, 3u);
    for (size_t i = accepted; i < server_.accepted.size(); ++i)
        server_.accepted[i]->SetSink(&server_);
    const size_t read = server_.messages.size();
    ASSERT_TRUE(WaitFor([&] { return server_.messages.size() == read + 3; }));
    EXPECT_TRUE(platform::UndeliveredLocalMessages().empty());

    // An answer from the acceptor's port.
    Send(server_.accepted.back(), 1);
    legs = platform::UndeliveredLocalMessages();
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0].from_port, port_);
    ASSERT_TRUE(WaitFor([&] { return platform::UndeliveredLocalMessages().empty(); }));

    // A stream may lose media datagrams to a receiver that falls behind: they are not counted.
    const uint8_t frame = 9;
    ASSERT_EQ(own->SendMedia(&frame, 1), 0);
    EXPECT_TRUE(platform::UndeliveredLocalMessages().empty());

    NetworkDestroyConnection(own);
    NetworkDestroyConnection(tied);
    NetworkDestroyAcceptor(tied_port);
    NetworkDestroyAcceptor(udp_acceptor);
}

}  // namespace
}  // namespace rivozor::test
