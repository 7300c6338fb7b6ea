/*
 * Tests the library's TCP connections end to end over loopback, against an acceptor that each test
 * gets in SetUp. The peer is either a library client, for behaviour seen from both ends, or a
 * plain socket that writes frames by hand, for splitting, joining and breaking the stream at
 * chosen bytes. Callbacks arrive while the event loop runs and are gathered in server_ and
 * client_sink_, so a test acts, waits for a recorded result and then compares. Connections left in
 * server_.accepted and client_ are destroyed in TearDown; a test that destroys one itself must
 * take it out of there.
 */
#include "NetTestSupport.h"

#include "platform/net/destination_guard.h"
#include "platform/time/clock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace rivozor::test {
namespace {

class TcpTest : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        acceptor_ = CreateTcpMediaAcceptor(&server_);
        ASSERT_NE(acceptor_, nullptr);
        port_ = acceptor_->Listen(0, 0);
        ASSERT_NE(port_, 0);
    }

    void TearDown() override
    {
        // Connections go first, then the acceptor, then the library, so each object is destroyed
        // while the library is still running.
        for (INetConnection* connection : server_.accepted)
            DestroyConnection(connection);
        DestroyConnection(client_);
        acceptor_->Close();
        NetworkDestroyAcceptor(acceptor_);
        NetTest::TearDown();
    }

    // Takes the pointer by reference and nulls it, so a second call on the same variable does
    // nothing. A null client_, in tests that never make one, passes through as well.
    static void DestroyConnection(INetConnection*& connection)
    {
        if (!connection)
            return;
        connection->Close(0);
        NetworkDestroyConnection(connection);
        connection = nullptr;
    }

    // Connects a library client and waits until both ends stand.
    void ConnectClient()
    {
        client_ = CreateTcpMediaCon(&client_sink_);
        ASSERT_EQ(client_->Connect(bind_address_, port_, NET_MODE_TCP, 0), 0);
        // Connect only starts the attempt. The two ends finish in separate callbacks, in either
        // order, so both are awaited.
        ASSERT_TRUE(WaitFor([&] { return !client_sink_.connects.empty() && !server_.accepted.empty(); }));
        ASSERT_EQ(client_sink_.connects, std::vector<int>{NET_CONNECT_OK});
    }

    // A plain socket peer that writes the library's framing by hand.
    int RawPeer()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(bind_address_);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Without TCP_NODELAY the kernel could hold back small writes and join them, and the tests
        // that write byte by byte would no longer split the stream.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Waits properly only if server_.accepted was empty before the call; a test that makes
        // several peers in turn must reset server_ between them.
        EXPECT_TRUE(WaitFor([&] { return !server_.accepted.empty(); }));
        return fd;
    }

    // Builds one message as it travels: a 32-bit word, high byte first, whose top bit marks media
    // and whose other bits hold the body length. The body "one" gives 00 00 00 03 and three
    // letters; a media body of two bytes starts 80 00 00 02.
    static std::string Frame(const std::string& body, bool media = false)
    {
        const uint32_t word = static_cast<uint32_t>(body.size()) | (media ? 0x80000000u : 0u);
        std::string frame(4, '\0');
        for (int i = 0; i < 4; ++i)
            frame[i] = static_cast<char>(word >> (24 - 8 * i));
        return frame + body;
    }

    RecordingSink server_;
    RecordingSink client_sink_;
    INetAcceptor* acceptor_ = nullptr;
    INetConnection* client_ = nullptr;
    uint16_t port_ = 0;
};

TEST_F(TcpTest, ConnectReachesTheAcceptorAndBothEndsKnowTheirKindAndPeer)
{
    ConnectClient();
    ASSERT_EQ(server_.accepted.size(), 1u);
    EXPECT_EQ(client_->GetType(), NET_TYPE_TCP);
    EXPECT_EQ(server_.accepted[0]->GetType(), NET_TYPE_TCP_ACCEPTED);

    const sockaddr_in* peer = nullptr;
    // One option hands out a pointer to the address, the other copies its 16 bytes into the
    // caller's buffer; both must describe the same peer, in network byte order.
    ASSERT_EQ(client_->GetOption(NET_OPT_PEER_ADDRESS_PTR, &peer), 0);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(ntohs(peer->sin_port), port_);
    EXPECT_EQ(ntohl(peer->sin_addr.s_addr), bind_address_);
    uint8_t copy[16] = {};
    ASSERT_EQ(client_->GetOption(NET_OPT_PEER_ADDRESS, copy), 0);
    EXPECT_EQ(std::memcmp(copy, peer, 16), 0);
    EXPECT_EQ(client_->GetOption(0x12345, copy), -1);
}

TEST_F(TcpTest, ConnectToAClosedPortFailsThroughOnConnectNotInsideConnect)
{
    acceptor_->Close();
    client_ = CreateTcpMediaCon(&client_sink_);
    ASSERT_EQ(client_->Connect(bind_address_, port_, NET_MODE_TCP, 0), 0);
    // A refusal never comes out of Connect itself, which has returned 0, so a caller need not
    // expect its sink to be called before Connect returns.
    EXPECT_TRUE(client_sink_.connects.empty());
    ASSERT_TRUE(WaitFor([&] { return !client_sink_.connects.empty(); }));
    EXPECT_EQ(client_sink_.connects, std::vector<int>{NET_CONNECT_REFUSED});
    Rest();
    EXPECT_EQ(client_sink_.connects.size(), 1u);
    // A connection that never stood reports its failure once through OnConnect and gets no OnClose
    // on top.
    EXPECT_TRUE(client_sink_.closes.empty());
}

TEST_F(TcpTest, ConnectIsRefusedForTheWrongModeATwiceUsedConnectionAndAGuardedAddress)
{
    client_ = CreateTcpMediaCon(&client_sink_);
    EXPECT_NE(client_->Connect(bind_address_, port_, NET_MODE_UDP, 0), 0);
    // 192.0.2.1 lies outside loopback: the guard refuses it before any socket exists.
    std::string refused;
    platform::EnableDestinationGuard([&](const std::string& message) { refused = message; });
    EXPECT_NE(client_->Connect(0xC0000201u, port_, NET_MODE_TCP, 0), 0);
    // From here on a refused address fails the test, since the remaining connects all go to
    // loopback.
    platform::EnableDestinationGuard([](const std::string& message) { ADD_FAILURE() << message; });
    EXPECT_FALSE(refused.empty());
    // The two refused attempts did not use the connection up. Only a Connect that was taken on
    // does, which the next line shows while this one is still under way.
    ASSERT_EQ(client_->Connect(bind_address_, port_, NET_MODE_TCP, 0), 0);
    EXPECT_NE(client_->Connect(bind_address_, port_, NET_MODE_TCP, 0), 0);
}

TEST_F(TcpTest, MessagesArriveWholeWhetherTheStreamSplitsOrCoalescesThem)
{
    const int fd = RawPeer();
    const std::vector<size_t> sizes = {0, 1, 1044, 65536};
    std::string stream;
    for (size_t size : sizes)
        stream += Frame(Bytes(size), size == 1044);

    // Coalesced: every message in one write.
    ASSERT_EQ(::write(fd, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
    ASSERT_TRUE(WaitFor([&] { return server_.messages.size() == sizes.size(); }));
    // Split: the first three messages byte by byte, with the loop running between bytes.
    const size_t split = stream.size() - Frame(Bytes(65536)).size();
    for (size_t i = 0; i < split; ++i) {
        ASSERT_EQ(::write(fd, stream.data() + i, 1), 1);
        RunPending();
    }
    ASSERT_EQ(::write(fd, stream.data() + split, stream.size() - split), static_cast<ssize_t>(stream.size() - split));
    ASSERT_TRUE(WaitFor([&] { return server_.messages.size() == 2 * sizes.size(); }));

    for (size_t i = 0; i < server_.messages.size(); ++i) {
        // The stream was sent twice, so message 4 is the first size again, message 5 the second,
        // and so on.
        const size_t size = sizes[i % sizes.size()];
        SCOPED_TRACE(size);
        EXPECT_EQ(server_.messages[i].bytes, Bytes(size));
        EXPECT_EQ(server_.messages[i].media, size == 1044);
    }
    ::close(fd);
}

TEST_F(TcpTest, SendReachesOnReceiveAndSendMediaReachesOnReceiveMediaBothWays)
{
    ConnectClient();
    const std::string text = "command";
    const std::string media = Bytes(3000);
    EXPECT_EQ(client_->Send(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size())), 0);
    EXPECT_EQ(client_->SendMedia(reinterpret_cast<const uint8_t*>(media.data()), static_cast<int>(media.size())), 0);
    INetConnection* server_side = server_.accepted[0];
    EXPECT_EQ(server_side->SendMedia(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size())), 0);
    // An empty message is valid, even with a null pointer, and reaches the other side as a message
    // of no bytes.
    EXPECT_EQ(server_side->Send(nullptr, 0), 0);

    // Order holds within one direction only, so the test waits for both sides and then checks each
    // side's list on its own.
    ASSERT_TRUE(WaitFor([&] { return server_.messages.size() == 2 && client_sink_.messages.size() == 2; }));
    EXPECT_FALSE(server_.messages[0].media);
    EXPECT_EQ(server_.messages[0].bytes, text);
    EXPECT_TRUE(server_.messages[1].media);
    EXPECT_EQ(server_.messages[1].bytes, media);
    EXPECT_TRUE(client_sink_.messages[0].media);
    EXPECT_EQ(client_sink_.messages[0].bytes, text);
    EXPECT_FALSE(client_sink_.messages[1].media);
    EXPECT_EQ(client_sink_.messages[1].bytes, "");
}

// NetSendTogether holds back what is sent during its lifetime. Scopes nest, and the end of an
// inner one releases nothing; frames keep their order and boundaries when they finally leave.
TEST_F(TcpTest, MessagesSentTogetherLeaveWhenTheOutermostScopeEndsAndBeforeALocalClose)
{
    const int fd = RawPeer();
    INetConnection* library_side = server_.accepted[0];
    const auto send = [&](const std::string& body) {
        EXPECT_EQ(library_side->Send(reinterpret_cast<const uint8_t*>(body.data()), static_cast<int>(body.size())), 0);
    };
    // What the peer has received by now, without waiting.
    const auto arrived = [&] {
        RunPending();
        std::string bytes;
        char chunk[4096];
        // Ends when nothing is left to read, which gives -1, or when the library has closed its
        // end, which gives 0.
        for (ssize_t got; (got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
            bytes.append(chunk, static_cast<size_t>(got));
        return bytes;
    };
    send("alone");
    EXPECT_EQ(arrived(), Frame("alone")) << "outside a scope a message leaves as it is sent";
    {
        const NetSendTogether outer;
        send("one");
        {
            const NetSendTogether inner;
            send("two");
        }
        EXPECT_EQ(arrived(), "") << "kept until the outermost scope ends";
        send("three");
    }
    std::string stream;
    // The 23 bytes may come in several pieces, so they are gathered until the length is reached
    // and compared once.
    ASSERT_TRUE(WaitFor([&] {
        stream += arrived();
        return stream.size() >= (Frame("one") + Frame("two") + Frame("three")).size();
    }));
    EXPECT_EQ(stream, Frame("one") + Frame("two") + Frame("three"));
    {
        const NetSendTogether together;
        send("last");
        // Closes while the scope still holds "last" back. The frame must go out before the
        // connection ends, not wait for a scope end that comes too late.
        library_side->Close(0);
    }
    stream.clear();
    ASSERT_TRUE(WaitFor([&] {
        stream += arrived();
        return stream.size() >= Frame("last").size();
    }));
    EXPECT_EQ(stream, Frame("last")) << "a local close sends what was kept first";
    ::close(fd);
}

TEST_F(TcpTest, APeerCloseIsReportedAndALocalCloseIsNot)
{
    ConnectClient();
    server_.accepted[0]->Close(0);
    ASSERT_TRUE(WaitFor([&] { return !client_sink_.closes.empty(); }));
    EXPECT_EQ(client_sink_.closes, std::vector<int>{NET_CLOSE_PEER});
    Rest();
    EXPECT_TRUE(server_.closes.empty());
    // The peer's close has ended the connection for sending, though the object stays until its
    // owner destroys it.
    EXPECT_EQ(client_->Send(nullptr, 0), -1);
}

TEST_F(TcpTest, ASinkMayCloseAndDestroyItsConnectionInsideOnClose)
{
    ConnectClient();
    client_sink_.on_close = [&](INetConnection* connection) {
        connection->Close(0);
        NetworkDestroyConnection(connection);
        // Serves as the signal for the wait below and keeps TearDown from destroying the
        // connection a second time.
        client_ = nullptr;
    };
    server_.accepted[0]->Close(0);
    ASSERT_TRUE(WaitFor([&] { return client_ == nullptr; }));
    Rest();
    EXPECT_EQ(client_sink_.closes.size(), 1u);
}

TEST_F(TcpTest, DestroyingInsideOnReceiveStopsTheMessagesStillBuffered)
{
    const int fd = RawPeer();
    // The one write brings all three frames, so "two" and "three" may already be in the library's
    // hands when the connection goes away under its reader. Neither may be delivered.
    server_.on_message = [&](INetConnection* connection) {
        connection->Close(0);
        NetworkDestroyConnection(connection);
        server_.accepted.clear();
    };
    const std::string stream = Frame("one") + Frame("two") + Frame("three");
    ASSERT_EQ(::write(fd, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
    ASSERT_TRUE(WaitFor([&] { return server_.accepted.empty(); }));
    Rest();
    ASSERT_EQ(server_.messages.size(), 1u);
    EXPECT_EQ(server_.messages[0].bytes, "one");
    EXPECT_TRUE(server_.closes.empty());
    ::close(fd);
}

// Only the four header bytes are sent. The connection must close on the claimed length alone,
// without waiting for a body; in the first case the top bit is the media mark, leaving a length of
// 0x7FFFFFFF.
TEST_F(TcpTest, AHostileLengthClosesTheConnectionAsAProtocolFault)
{
    const struct {
        const char* name;
        uint32_t word;
    } cases[] = {
        {"all ones", 0xFFFFFFFFu},
        {"largest plain length", 0x7FFFFFFFu},
        {"one over the cap", kNetMaxMessage + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned in place, since the acceptor keeps the address of server_. The emptied lists
        // make the waits below look at this round's connection and not the last one's.
        server_ = RecordingSink{};
        const int fd = RawPeer();
        const uint8_t header[4] = {static_cast<uint8_t>(c.word >> 24), static_cast<uint8_t>(c.word >> 16),
                                   static_cast<uint8_t>(c.word >> 8), static_cast<uint8_t>(c.word)};
        ASSERT_EQ(::write(fd, header, 4), 4);
        ASSERT_TRUE(WaitFor([&] { return !server_.closes.empty(); }));
        EXPECT_EQ(server_.closes, std::vector<int>{NET_CLOSE_PROTOCOL});
        EXPECT_TRUE(server_.messages.empty());
        char byte;
        // Reading 0 bytes is the end of the stream: the library has closed the socket, not merely
        // told its sink.
        EXPECT_EQ(::read(fd, &byte, 1), 0);
        ::close(fd);
        NetworkDestroyConnection(server_.accepted[0]);
    }
    // The loop has destroyed these connections already; TearDown must not find them.
    server_.accepted.clear();
}

// With S for kNetStalledMessageMs, the extra byte comes at S - 1 and moves the limit to 2S - 1.
// Nothing may close at 2S - 2, and one millisecond later the connection must be given up.
TEST_F(TcpTest, AMessageWhoseBytesStopIsGivenUpAfterItsStallTimeAndAFinishedOneNever)
{
    platform::VirtualClock clock;
    const std::string body(100, 'x');
    const struct {
        const char* name;
        std::string first;  // sent, then one byte more just before the stall time
        bool stalls;
    } cases[] = {
        {"half a header", std::string("\0\0", 2), true},
        {"a header and part of its body", Frame(body).substr(0, 40), true},
        {"a whole message", Frame("one"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_ = RecordingSink{};
        const int fd = RawPeer();
        ASSERT_EQ(::write(fd, c.first.data(), c.first.size()), static_cast<ssize_t>(c.first.size()));
        // Lets the library read the bytes before time moves on; otherwise they would count as
        // arriving later than they were sent.
        Rest();
        clock.Advance(kNetStalledMessageMs - 1);
        Rest();
        EXPECT_TRUE(server_.closes.empty());
        // A byte more is progress: the stall time counts from it.
        if (c.stalls) {
            // Still leaves the message unfinished: three of four header bytes in the first case,
            // 37 of 100 body bytes in the second.
            ASSERT_EQ(::write(fd, "\0", 1), 1);
            Rest();
        }
        clock.Advance(kNetStalledMessageMs - 1);
        Rest();
        EXPECT_TRUE(server_.closes.empty());
        clock.Advance(1);
        if (c.stalls) {
            EXPECT_EQ(server_.closes, std::vector<int>{NET_CLOSE_STALLED});
            EXPECT_TRUE(server_.messages.empty());
            char byte;
            EXPECT_EQ(::read(fd, &byte, 1), 0);
        } else {
            // An idle connection between messages has no time limit, so even a further full stall
            // time changes nothing.
            clock.Advance(kNetStalledMessageMs);
            EXPECT_TRUE(server_.closes.empty());
            EXPECT_EQ(server_.messages.size(), 1u);
        }
        ::close(fd);
        NetworkDestroyConnection(server_.accepted[0]);
    }
    server_.accepted.clear();
}

// Refused lengths and pointers give -1 on a connection that stands, and so does a valid message on
// one that was never connected.
TEST_F(TcpTest, SendRefusesWhatTheFramingCannotCarry)
{
    ConnectClient();
    EXPECT_EQ(client_->Send(nullptr, -1), -1);
    EXPECT_EQ(client_->Send(nullptr, 5), -1);
    INetConnection* idle = CreateTcpCon(&client_sink_);
    EXPECT_EQ(idle->Send(reinterpret_cast<const uint8_t*>("x"), 1), -1);
    NetworkDestroyConnection(idle);
}

TEST_F(TcpTest, MediaModeOptionsAreRecordedAndRangeChecked)
{
    ConnectClient();
    uint32_t mode = 2;
    EXPECT_EQ(client_->SetOption(NET_OPT_MEDIA_MODE, &mode), 0);
    uint32_t read_back = 0;
    EXPECT_EQ(client_->GetOption(NET_OPT_MEDIA_MODE, &read_back), 0);
    EXPECT_EQ(read_back, 2u);
    // The reset takes no value, hence the null pointer, and brings the mode back to 0.
    EXPECT_EQ(client_->SetOption(NET_OPT_MEDIA_MODE_RESET, nullptr), 0);
    EXPECT_EQ(client_->GetOption(NET_OPT_MEDIA_MODE, &read_back), 0);
    EXPECT_EQ(read_back, 0u);
    mode = 3;
    EXPECT_EQ(client_->SetOption(NET_OPT_MEDIA_MODE, &mode), -1);
}

// Uses no fixture, so nothing here has started the library. It relies on the other tests in the
// process having paired every start with an end.
TEST(NetworkWithoutInit, CreatesNothing)
{
    RecordingSink sink;
    EXPECT_EQ(CreateTcpCon(&sink), nullptr);
    EXPECT_EQ(CreateUdpMediaAcceptor(&sink), nullptr);
}

}  // namespace
}  // namespace rivozor::test
