// The connection race against real sockets on this process's loopback address, on virtual time:
// a TCP listener that accepts, refuses (nothing listens) or stays silent (its queue is full), and
// a UDP peer that answers the network library's hello when the test says.

#include "CNVRCmdConnect.h"
#include "INVRCmdCommandSink.h"
#include "INVRCmdConnectSink.h"

#include "full_tcp_port.h"
#include "loopback.h"
#include "traffic_wait.h"
#include "platform/time/clock.h"
#include "platform/net/destination_guard.h"
#include "platform/windows/event_loop.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using rivozor::test::FullTcpPort;
using rivozor::test::LoopbackAddressValue;
using rivozor::test::Rest;

sockaddr_in Address(uint32_t ipv4, uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(ipv4);
    return address;
}

struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { if (fd >= 0) ::close(fd); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// A UDP peer speaking the network library's connect: it answers a hello (kind 1, token) with an
// answer (kind 2, same token) when asked, or keeps quiet.
class UdpPeer {
public:
    UdpPeer(uint32_t ip, uint16_t port) : fd_(::socket(AF_INET, SOCK_DGRAM, 0))
    {
        sockaddr_in address = Address(ip, port);
        EXPECT_EQ(::bind(fd_.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }

    // Waits (real time) for a hello and answers it; false when none came.
    bool AnswerHello()
    {
        pollfd wait{fd_.fd, POLLIN, 0};
        if (::poll(&wait, 1, 2000) != 1)
            return false;
        uint8_t hello[64];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = ::recvfrom(fd_.fd, hello, sizeof hello, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got != 5 || hello[0] != 1)
            return false;
        hello[0] = 2;
        return ::sendto(fd_.fd, hello, 5, 0, reinterpret_cast<sockaddr*>(&from), fromLength) == 5;
    }

private:
    Fd fd_;
};

struct Owner : INVRCmdConnectSink, INVRCmdCommandSink {
    std::vector<int> results;
    std::vector<int> closes;
    std::vector<std::string> data;
    void OnConnectResult(int result, CNVRCmdConnect*) override { results.push_back(result); }
    void OnConnectClosed(int reason, CNVRCmdConnect*) override { closes.push_back(reason); }
    void OnCommandData(const uint8_t* bytes, uint32_t length, CNVRCmdConnect*) override
    {
        data.emplace_back(reinterpret_cast<const char*>(bytes), length);
    }
};

struct Acceptor : INetAcceptorSink, INetConnectionSink {
    std::vector<INetConnection*> accepted;
    int OnAccept(INetConnection* connection) override
    {
        accepted.push_back(connection);
        connection->SetSink(this);
        return 0;
    }
    int OnConnect(int, INetConnection*) override { return 0; }
    int OnClose(int, INetConnection*) override { return 0; }
    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }
};

class ConnectRace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ip_ = LoopbackAddressValue(1);
        NetworkSetBindAddress(ip_);
        NetworkInit();
    }
    void TearDown() override
    {
        connector_.reset();
        for (INetConnection* c : acceptorSink_.accepted) {
            c->Close(0);
            NetworkDestroyConnection(c);
        }
        if (tcpAcceptor_ != nullptr)
            NetworkDestroyAcceptor(tcpAcceptor_);
        if (udpAcceptor_ != nullptr)
            NetworkDestroyAcceptor(udpAcceptor_);
        platform::ProcessEvents(0);
        NetworkFini();
        NetworkSetBindAddress(0);
    }

    void ListenTcp()
    {
        tcpAcceptor_ = CreateTcpMediaAcceptor(&acceptorSink_);
        ASSERT_EQ(tcpAcceptor_->Listen(port_, 0), port_);
    }
    void ListenUdp()
    {
        udpAcceptor_ = CreateUdpMediaAcceptor(&acceptorSink_);
        ASSERT_EQ(udpAcceptor_->Listen(port_, 0), port_);
    }
    void Start()
    {
        connector_ = std::make_unique<CNVRCmdConnect>(&owner_);
        connector_->SetCommandSink(&owner_);
        ASSERT_TRUE(connector_->Connect(ip_, port_));
    }
    bool WaitResult(uint32_t ms = 3000)
    {
        return platform::ProcessEventsUntil([&] { return !owner_.results.empty(); }, ms);
    }

    platform::VirtualClock clock_{1000};
    uint32_t ip_ = 0;
    uint16_t port_ = 18080;
    Owner owner_;
    Acceptor acceptorSink_;
    INetAcceptor* tcpAcceptor_ = nullptr;
    INetAcceptor* udpAcceptor_ = nullptr;
    std::unique_ptr<CNVRCmdConnect> connector_;
};

TEST_F(ConnectRace, GuardIsOn)
{
    std::string refused;
    platform::EnableDestinationGuard([&](const std::string& message) { refused = message; });
    EXPECT_FALSE(platform::CheckDestination(0xC0A80001));  // 192.168.0.1
    EXPECT_FALSE(refused.empty());
    platform::EnableDestinationGuard([](const std::string& message) { ADD_FAILURE() << message; });
}

TEST_F(ConnectRace, TcpConnectingFirstWinsAtOnce)
{
    ListenTcp();
    UdpPeer silentUdp(ip_, port_);
    Start();
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(owner_.results, std::vector<int>{0});
    EXPECT_EQ(connector_->GetChosenKind(), 1);
    // The kept connection carries data both ways.
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return !acceptorSink_.accepted.empty(); }, 2000));
    const uint8_t hello[] = {1, 2, 3};
    EXPECT_EQ(connector_->Send(hello, 3), 0);
    EXPECT_EQ(acceptorSink_.accepted[0]->Send(hello, 3), 0);
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return !owner_.data.empty(); }, 2000));
    EXPECT_EQ(owner_.data[0], std::string("\x01\x02\x03"));
    // The peer closing the kept connection is reported once.
    acceptorSink_.accepted[0]->Close(0);
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return !owner_.closes.empty(); }, 2000));
    EXPECT_EQ(owner_.results.size(), 1u);
}

// Standard error of this process while alive, read back as text.
class CapturedStderr {
public:
    CapturedStderr() : saved_(::dup(2))
    {
        char path[] = "/tmp/rivozor-stderr-XXXXXX";
        file_ = ::mkstemp(path);
        ::unlink(path);
        ::dup2(file_, 2);
    }
    ~CapturedStderr()
    {
        ::dup2(saved_, 2);
        ::close(saved_);
        ::close(file_);
    }
    std::string Text() const
    {
        std::string text;
        char chunk[4096];
        for (off_t at = 0;; at += 4096) {
            const ssize_t got = ::pread(file_, chunk, sizeof chunk, at);
            if (got <= 0)
                break;
            text.append(chunk, static_cast<size_t>(got));
        }
        return text;
    }

private:
    int saved_;
    int file_;
};

// The losing connection of each race is closed; its notifiers must stop watching the descriptor
// before it is closed, or the event loop complains of (and may wake on) a dead or reused one.
TEST_F(ConnectRace, HundredRacesLeaveNoNotifierOnAClosedDescriptor)
{
    ListenTcp();
    ListenUdp();
    CapturedStderr captured;
    for (int i = 0; i < 100; ++i) {
        owner_.results.clear();
        Start();
        ASSERT_TRUE(WaitResult());
        EXPECT_EQ(owner_.results, std::vector<int>{0});
        connector_.reset();
        platform::ProcessEvents(0);
    }
    Rest();  // the event loop has watched its descriptors again since the last race
    EXPECT_EQ(captured.Text().find("QSocketNotifier"), std::string::npos) << captured.Text().substr(0, 400);
}

TEST_F(ConnectRace, TcpRefusedLetsConnectedUdpWinAtOnce)
{
    ListenUdp();  // nothing listens on TCP: refused
    Start();
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(owner_.results, std::vector<int>{0});
    EXPECT_EQ(connector_->GetChosenKind(), 2);
}

TEST_F(ConnectRace, BothFailingGivesOneFailure)
{
    {
        UdpPeer closed(ip_, port_);  // bound then closed: the hello is refused by ICMP
    }
    Start();
    ASSERT_TRUE(WaitResult());
    Rest();  // the refusals of both are in by now, and a second report would have come with them
    EXPECT_EQ(owner_.results, std::vector<int>{1});
    EXPECT_EQ(connector_->Send(reinterpret_cast<const uint8_t*>("x"), 1), -1);
}

TEST_F(ConnectRace, SilentTcpGivesConnectedUdpAGraceThatGrowsWithItsTime)
{
    const struct {
        uint32_t udpTook;
        uint32_t grace;
    } cases[] = {{400, 1000}, {5000, 5000}, {20000, 15000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.udpTook);
        port_ = static_cast<uint16_t>(port_ + 1);
        const FullTcpPort silentTcp(ip_, port_);
        ASSERT_TRUE(silentTcp.Full());
        UdpPeer udp(ip_, port_);
        owner_ = Owner{};
        Start();
        platform::ProcessEvents(0);  // the first hello leaves from the event loop
        Sleep(c.udpTook);  // virtual time moves, no timer runs
        ASSERT_TRUE(udp.AnswerHello());
        Rest();  // the answer is read: UDP has connected and waits out its grace
        ASSERT_TRUE(owner_.results.empty());
        clock_.Advance(c.grace - 1);
        Rest();
        EXPECT_TRUE(owner_.results.empty());
        clock_.Advance(1);
        ASSERT_TRUE(WaitResult(500));
        EXPECT_EQ(owner_.results, std::vector<int>{0});
        EXPECT_EQ(connector_->GetChosenKind(), 2);
        connector_.reset();
    }
}

TEST(ConnectRaceGrace, GraceIsAsLongAgainWithinBounds)
{
    const struct {
        uint32_t elapsed, deadline;
    } cases[] = {{0, 1000}, {400, 1400}, {999, 1999}, {1000, 2000}, {5000, 10000}, {15000, 30000}, {15001, 30001}, {20000, 35000}};
    for (const auto& c : cases)
        EXPECT_EQ(CNVRCmdConnect::GraceDeadline(c.elapsed), c.deadline) << c.elapsed;
}

}  // namespace
