/*
 * Tests the library's message connections over UDP, where a small handshake stands in for the one
 * TCP has. A connector sends a hello with a four-byte token, the acceptor answers with the same
 * token, and only then do data datagrams count; a closing side says bye. Library clients show the
 * behaviour of both ends, while raw sockets on a second loopback address play silent peers or send
 * hand-made datagrams. All accepted connections share the acceptor's port and are told apart by
 * their sender.
 */
#include "NetTestSupport.h"

#include "loopback.h"
#include "platform/time/clock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rivozor::test {
namespace {

class UdpTest : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        acceptor_ = CreateUdpMediaAcceptor(&server_);
        ASSERT_NE(acceptor_, nullptr);
        port_ = acceptor_->Listen(0, 0);
        ASSERT_NE(port_, 0);
    }

    void TearDown() override
    {
        // Destroy takes no null pointers and clears nothing, so a test that destroys a connection
        // itself must also empty the list that holds it.
        for (INetConnection* connection : server_.accepted)
            Destroy(connection);
        for (INetConnection* connection : clients_)
            Destroy(connection);
        acceptor_->Close();
        NetworkDestroyAcceptor(acceptor_);
        NetTest::TearDown();
    }

    static void Destroy(INetConnection* connection)
    {
        connection->Close(0);
        NetworkDestroyConnection(connection);
    }

    // Notes the connection in clients_ so that TearDown destroys it. With tied set, the connection
    // uses that acceptor's socket address for its traffic.
    INetConnection* Client(RecordingSink& sink, INetAcceptor* tied = nullptr)
    {
        INetConnection* connection = CreateUdpMediaCon(&sink, tied);
        clients_.push_back(connection);
        return connection;
    }

    // A plain datagram socket on this process's second loopback address.
    int RawSocket()
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(LoopbackAddressValue(1));
        // Port 0 lets the kernel choose a free one, which PortOf then reads back.
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }

    static uint16_t PortOf(int fd)
    {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }

    RecordingSink server_;
    INetAcceptor* acceptor_ = nullptr;
    uint16_t port_ = 0;
    std::vector<INetConnection*> clients_;
};

TEST_F(UdpTest, ConnectWithAnAcceptorSucceedsAndCarriesBothKindsOfMessage)
{
    RecordingSink client_sink;
    INetConnection* client = Client(client_sink);
    ASSERT_EQ(client->Connect(bind_address_, port_, NET_MODE_UDP, 0), 0);
    // Connect has only begun the handshake; the result comes through OnConnect once the event loop
    // runs.
    EXPECT_TRUE(client_sink.connects.empty());
    ASSERT_TRUE(WaitFor([&] { return !client_sink.connects.empty() && !server_.accepted.empty(); }));
    EXPECT_EQ(client_sink.connects, std::vector<int>{NET_CONNECT_OK});
    EXPECT_EQ(client->GetType(), NET_TYPE_UDP);
    INetConnection* server_side = server_.accepted[0];
    EXPECT_EQ(server_side->GetType(), NET_TYPE_UDP_ACCEPTED);

    const std::string text = "ping";
    const std::string media = Bytes(1400);
    EXPECT_EQ(client->Send(reinterpret_cast<const uint8_t*>(text.data()), 4), 0);
    // Sent from the accepted side, so this one exchange covers both directions and both kinds of
    // message.
    EXPECT_EQ(server_side->SendMedia(reinterpret_cast<const uint8_t*>(media.data()), 1400), 0);
    ASSERT_TRUE(WaitFor([&] { return server_.messages.size() == 1 && client_sink.messages.size() == 1; }));
    EXPECT_FALSE(server_.messages[0].media);
    EXPECT_EQ(server_.messages[0].bytes, text);
    EXPECT_TRUE(client_sink.messages[0].media);
    EXPECT_EQ(client_sink.messages[0].bytes, media);

    // Closing says bye: the peer hears it, the closer does not.
    client->Close(0);
    ASSERT_TRUE(WaitFor([&] { return !server_.closes.empty(); }));
    EXPECT_EQ(server_.closes, std::vector<int>{NET_CLOSE_PEER});
    EXPECT_TRUE(client_sink.closes.empty());
}

TEST_F(UdpTest, ConnectToASilentPeerFailsAfterTheDocumentedTimeOut)
{
    // Must stand before the connection is made, so that its hellos and its time-out are counted in
    // virtual time.
    platform::VirtualClock clock(1000);
    const int silent = RawSocket();
    RecordingSink client_sink;
    INetConnection* client = Client(client_sink);
    ASSERT_EQ(client->Connect(LoopbackAddressValue(1), PortOf(silent), NET_MODE_UDP, 0), 0);

    int hellos = 0;
    // Steps by half an interval, so the socket is emptied about twice per hello and each one is
    // counted soon after it leaves.
    for (uint32_t t = 0; t < kNetUdpConnectTimeout - 1; t += kNetUdpHelloInterval / 2) {
        Rest();  // the first hello leaves from the event loop
        clock.Advance(kNetUdpHelloInterval / 2);
        uint8_t buffer[64];
        while (::recv(silent, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
            // The first byte of a datagram gives its kind, and 1 is a hello. A connector that has
            // no answer yet may send nothing else.
            EXPECT_EQ(buffer[0], 1);
            ++hellos;
        }
        // Up to the last millisecond before the time-out the sink must hear nothing. The guard is
        // needed because the final step of the loop can itself reach that moment.
        if (clock.Now() < 1000 + kNetUdpConnectTimeout) {
            EXPECT_TRUE(client_sink.connects.empty());
        }
    }
    clock.Advance(kNetUdpConnectTimeout);
    EXPECT_EQ(client_sink.connects, std::vector<int>{NET_CONNECT_TIMEOUT});
    // A connector gives up after a fixed number of hellos; with the peer silent, every one of them
    // must have arrived here.
    EXPECT_EQ(hellos, kNetUdpHelloCount);
    ::close(silent);
    // Done here and not in TearDown, while the local clock and sink still exist.
    Destroy(client);
    clients_.clear();
}

TEST_F(UdpTest, ConnectToAClosedPortFailsWithoutWaitingForTheTimeOut)
{
    // Binding and closing again yields a port that was free a moment ago, so nothing should answer
    // on it.
    const int closed = RawSocket();
    const uint16_t port = PortOf(closed);
    ::close(closed);
    RecordingSink client_sink;
    INetConnection* client = Client(client_sink);
    ASSERT_EQ(client->Connect(LoopbackAddressValue(1), port, NET_MODE_UDP, 0), 0);
    // The wait outlasts the connect time-out on purpose: a connector that merely timed out would
    // then show NET_CONNECT_TIMEOUT below, and the comparison would tell the two apart.
    ASSERT_TRUE(WaitFor([&] { return !client_sink.connects.empty(); }, kNetUdpConnectTimeout + 1000));
    EXPECT_EQ(client_sink.connects, std::vector<int>{NET_CONNECT_REFUSED});
}

// Both clients talk to the same acceptor port, so only the sender's address can decide which
// connection a datagram belongs to.
TEST_F(UdpTest, DatagramsAreHandedToTheConnectionOfTheirSender)
{
    RecordingSink a_sink, b_sink;
    INetConnection* a = Client(a_sink);
    INetConnection* b = Client(b_sink);
    ASSERT_EQ(a->Connect(bind_address_, port_, NET_MODE_UDP, 0), 0);
    ASSERT_EQ(b->Connect(bind_address_, port_, NET_MODE_UDP, 0), 0);
    ASSERT_TRUE(WaitFor([&] { return server_.accepted.size() == 2 && !a_sink.connects.empty() && !b_sink.connects.empty(); }));

    a->Send(reinterpret_cast<const uint8_t*>("from a"), 6);
    b->Send(reinterpret_cast<const uint8_t*>("from b"), 6);
    ASSERT_TRUE(WaitFor([&] { return server_.messages.size() == 2; }));
    // The two messages may arrive in either order. Echoing each through the connection it came in
    // on makes the check independent of that: a mix-up would bring "from b" to the first client.
    for (const auto& message : server_.messages) {
        // Each accepted connection answers its own peer with what it heard.
        message.connection->Send(reinterpret_cast<const uint8_t*>(message.bytes.data()),
                                 static_cast<int>(message.bytes.size()));
    }
    ASSERT_TRUE(WaitFor([&] { return a_sink.messages.size() == 1 && b_sink.messages.size() == 1; }));
    EXPECT_EQ(a_sink.messages[0].bytes, "from a");
    EXPECT_EQ(b_sink.messages[0].bytes, "from b");
    EXPECT_NE(server_.messages[0].connection, server_.messages[1].connection);
}

TEST_F(UdpTest, AConnectionTiedToAnAcceptorSendsFromTheAcceptorsPort)
{
    RecordingSink local_sink;
    INetAcceptor* local = CreateUdpMediaAcceptor(&local_sink);
    // Moves the second acceptor to another loopback address, so the server's view of the peer
    // cannot be confused with its own address.
    NetworkSetBindAddress(LoopbackAddressValue(1));
    const uint16_t local_port = local->Listen(0, 0);
    ASSERT_NE(local_port, 0);

    RecordingSink client_sink;
    INetConnection* client = Client(client_sink, local);
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->Connect(bind_address_, port_, NET_MODE_UDP, 0), 0);
    ASSERT_TRUE(WaitFor([&] { return !client_sink.connects.empty() && !server_.accepted.empty(); }));
    EXPECT_EQ(client_sink.connects, std::vector<int>{NET_CONNECT_OK});
    sockaddr_in peer{};
    ASSERT_EQ(server_.accepted[0]->GetOption(NET_OPT_PEER_ADDRESS, &peer), 0);
    // The accepted side sees the port of local, not one of the client's own: the hello really left
    // through the tied acceptor.
    EXPECT_EQ(ntohs(peer.sin_port), local_port);
    EXPECT_EQ(ntohl(peer.sin_addr.s_addr), LoopbackAddressValue(1));
    // The tied acceptor accepted nothing: the answer went to the connection.
    EXPECT_TRUE(local_sink.accepted.empty());

    // The tied connection goes before the acceptor whose port it uses.
    Destroy(client);
    clients_.clear();
    local->Close();
    NetworkDestroyAcceptor(local);
}

TEST_F(UdpTest, StrayDatagramsNeitherConnectNorDisturb)
{
    const int raw = RawSocket();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port_);
    to.sin_addr.s_addr = htonl(bind_address_);
    // The literals are split after the first byte because a hex escape takes in every hex digit
    // that follows: "\x03data" would read as \x03da. The counts include the kind byte, so "\x01"
    // with "abc" is 4.
    const std::vector<std::string> strays = {
        std::string(),                     // empty
        std::string("\x03" "data", 5),     // data from a stranger
        std::string("\x01" "abc", 4),      // hello with a short token
        std::string("\x01" "abcde", 6),    // hello with a long token
        std::string("\x09" "what", 5),     // unknown kind
    };
    for (const std::string& stray : strays)
        ::sendto(raw, stray.data(), stray.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    // A hello after them, answered: the acceptor has read the strays before it.
    const std::string hello("\x01" "\x12\x34\x56\x78", 5);
    ASSERT_EQ(::sendto(raw, hello.data(), hello.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 5);
    char answer[16];
    ASSERT_TRUE(WaitFor([&] { return ::recv(raw, answer, sizeof answer, MSG_DONTWAIT) > 0; }));
    EXPECT_EQ(server_.accepted.size(), 1u) << "only the hello after the strays";
    // The early data datagram was dropped, not kept for delivery once its sender had connected.
    EXPECT_TRUE(server_.messages.empty());

    // A regular client must still get through afterwards, on the same acceptor.
    RecordingSink client_sink;
    INetConnection* client = Client(client_sink);
    ASSERT_EQ(client->Connect(bind_address_, port_, NET_MODE_UDP, 0), 0);
    ASSERT_TRUE(WaitFor([&] { return !client_sink.connects.empty(); }));
    EXPECT_EQ(client_sink.connects, std::vector<int>{NET_CONNECT_OK});
    ::close(raw);
}

TEST_F(UdpTest, ARepeatedHelloIsAnsweredAgainWithoutASecondAccept)
{
    // The peer's answer may be lost; its connector says hello again with the same token.
    const int raw = RawSocket();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port_);
    to.sin_addr.s_addr = htonl(bind_address_);
    const std::string hello("\x01" "\x12\x34\x56\x78", 5);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(::sendto(raw, hello.data(), hello.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 5);
        // In the second round this holds from the start, as the first connection is still listed;
        // the wait for the answer is what proves that the repeated hello was read.
        ASSERT_TRUE(WaitFor([&] { return server_.accepted.size() == 1; }));
        char answer[16];
        ssize_t got = -1;
        ASSERT_TRUE(WaitFor([&] { return (got = ::recv(raw, answer, sizeof answer, MSG_DONTWAIT)) > 0; }));
        // The answer is kind 2 and the token unchanged, which lets a connector match it to its own
        // hello.
        EXPECT_EQ(std::string(answer, static_cast<size_t>(got)), std::string("\x02" "\x12\x34\x56\x78", 5));
    }
    // The second answer came from the same reading of the second hello that would have accepted it.
    EXPECT_EQ(server_.accepted.size(), 1u);
    ::close(raw);
}

TEST_F(UdpTest, ASinkMayDestroyItsConnectionWhenThePeerSaysBye)
{
    RecordingSink client_sink;
    INetConnection* client = Client(client_sink);
    ASSERT_EQ(client->Connect(bind_address_, port_, NET_MODE_UDP, 0), 0);
    ASSERT_TRUE(WaitFor([&] { return !client_sink.connects.empty() && !server_.accepted.empty(); }));
    client_sink.on_close = [&](INetConnection* connection) {
        connection->Close(0);
        NetworkDestroyConnection(connection);
        // Ends the wait below and takes the destroyed connection away from TearDown. The library
        // must not touch the connection after this callback returns.
        clients_.clear();
    };
    server_.accepted[0]->Close(0);
    ASSERT_TRUE(WaitFor([&] { return clients_.empty(); }));
    EXPECT_EQ(client_sink.closes, std::vector<int>{NET_CLOSE_PEER});
}

}  // namespace
}  // namespace rivozor::test
