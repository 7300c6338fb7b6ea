/*
 * Ends the network library while an acceptor, a connection or a timer is still alive, from outside
 * and from inside its own callbacks. Plain sockets act as the peers, so they keep working after
 * the library has stopped. Each test calls NetworkFini itself, checks that no further callback
 * comes, and then destroys the objects left over. TearDown calls NetworkInit once more so that the
 * fixture's own ending has a start to pair with.
 */
#include "NetTestSupport.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace rivozor::test {
namespace {

class NetworkFiniTest : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        acceptor_ = CreateTcpMediaAcceptor(&server_);
        ASSERT_NE(acceptor_, nullptr);
        port_ = acceptor_->Listen(0, 0);
        ASSERT_NE(port_, 0);
    }

    // The test ends the library itself; the fixture's Fini needs an Init to match.
    void TearDown() override
    {
        NetworkInit();
        NetTest::TearDown();
    }

    // A plain socket peer, accepted by the library's acceptor.
    int RawPeer()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(bind_address_);
        // The kernel completes the handshake for a listening socket, so this blocking call returns
        // before the library has accepted. The wait below runs the loop until it has.
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_TRUE(WaitFor([&] { return !server_.accepted.empty(); }));
        return fd;
    }

    // Each frame is the length 1 in four bytes, high byte first, then the body x. The explicit 5
    // keeps the zero bytes, at which a plain C string would end.
    static void WriteFrames(int fd, int count)
    {
        std::string frames;
        for (int i = 0; i < count; ++i)
            frames += std::string("\0\0\0\1x", 5);
        // The library may have closed its end by now; MSG_NOSIGNAL makes that an error result
        // instead of a SIGPIPE that ends the test process.
        ASSERT_EQ(::send(fd, frames.data(), frames.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frames.size()));
    }

    RecordingSink server_;
    INetAcceptor* acceptor_ = nullptr;
    uint16_t port_ = 0;
};

struct CountingTimerSink : INetTimerSink {
    int OnTimer(uintptr_t, INetTimer*) override
    {
        ++ticks;
        return 0;
    }
    int ticks = 0;
};

TEST_F(NetworkFiniTest, TheLastFiniStopsLiveObjectsWhichCanStillBeDestroyedAfterIt)
{
    const int peer = RawPeer();
    CountingTimerSink timer_sink;
    INetTimer* timer = CreateNetTimer(&timer_sink);
    ASSERT_NE(timer, nullptr);
    timer->Start(5, 0);

    NetworkFini();
    WriteFrames(peer, 1);
    ::close(peer);
    const int late_peer = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(bind_address_);
    // The listening socket went with the library, so a new peer cannot connect even though
    // acceptor_ is not destroyed yet.
    EXPECT_NE(::connect(late_peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(late_peer);
    Rest();

    EXPECT_TRUE(server_.messages.empty());
    // Ending the library is not reported to the sinks as a close.
    EXPECT_TRUE(server_.closes.empty());
    EXPECT_EQ(server_.accepted.size(), 1u);
    EXPECT_EQ(timer_sink.ticks, 0);
    EXPECT_EQ(CreateTcpCon(&server_), nullptr);

    // Objects outlive the library that made them: their owner still has to destroy each one, and
    // may do so after the last NetworkFini.
    NetworkDestroyConnection(server_.accepted[0]);
    NetworkDestroyAcceptor(acceptor_);
    NetworkDestroyTimer(timer);
    Rest();
}

TEST_F(NetworkFiniTest, FiniThenDestroyInsideOnReceiveLeavesTheCallersStackIntact)
{
    const int peer = RawPeer();
    server_.on_message = [](INetConnection* connection) {
        NetworkFini();
        connection->Close(0);
        NetworkDestroyConnection(connection);
    };
    // Two messages in one read: the reader goes on after the first callback returns.
    WriteFrames(peer, 2);
    ASSERT_TRUE(WaitFor([&] { return !server_.messages.empty(); }));
    Rest();
    EXPECT_EQ(server_.messages.size(), 1u);
    ::close(peer);
    NetworkDestroyAcceptor(acceptor_);
}

TEST_F(NetworkFiniTest, CallsAfterCallbacksRunOnceTheOutermostHasReturnedEvenWhenOneEndsTheLibrary)
{
    std::vector<std::string> order;
    NetworkRunAfterCallbacks([&] { order.push_back("outside"); });
    EXPECT_EQ(order, std::vector<std::string>{"outside"});

    server_.on_message = [&](INetConnection* connection) {
        order.push_back("message");
        // Takes the connection by value, since the callback's parameter is gone when the deferred
        // call runs. Destroying it here happens after "message ends", no longer under its own
        // callback.
        NetworkRunAfterCallbacks([&, connection] {
            order.push_back("after");
            NetworkDestroyConnection(connection);
            NetworkFini();  // the last: the library ends under the returning callback
        });
        order.push_back("message ends");
    };
    const int fd = RawPeer();
    WriteFrames(fd, 1);
    ASSERT_TRUE(WaitFor([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"outside", "message", "message ends", "after"}));
    EXPECT_EQ(CreateNetTimer(nullptr), nullptr);
    ::close(fd);
    NetworkDestroyAcceptor(acceptor_);
}

}  // namespace
}  // namespace rivozor::test
