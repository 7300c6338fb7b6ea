/*
 * Drives the race between connection candidates by reporting connects, closes and timer expiry to
 * it by hand, with tick values chosen by the test. A lower kind is preferred: a higher kind that
 * connects first only starts a grace period, during which a lower one can still win. Each step
 * answers wait, won or failed, and a winner leaves the set, so the test must release it. The last
 * test instead opens real loopback connections and reads their endpoints.
 */
#include "CandidateRace.h"
#include "ConnectionEndpoint.h"
#include "loopback.h"
#include "platform/net/Network.h"
#include "platform/windows/event_loop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ServerConn::CServerConnHelper;
using ServerConn::RaceStep;

// Serves as sink for both connections and acceptors. It only records what arrives: connect
// results, whether good or bad, and accepted connections, which the test has to release.
struct IdleSink : INetConnectionSink, INetAcceptorSink {
    int OnConnect(int result, INetConnection*) override
    {
        connects.push_back(result);
        return 0;
    }
    int OnClose(int, INetConnection*) override { return 0; }
    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }
    int OnAccept(INetConnection* connection) override
    {
        accepted.push_back(connection);
        return 0;
    }
    std::vector<int> connects;
    std::vector<INetConnection*> accepted;
};

class CandidateRaceTest : public ::testing::Test {
protected:
    // The bind address is set to loopback before the network starts, and TearDown undoes both in
    // reverse order. Sets are local to a test body, so they are destroyed before NetworkFini runs.
    void SetUp() override
    {
        NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(0));
        NetworkInit();
    }
    void TearDown() override
    {
        NetworkFini();
        NetworkSetBindAddress(0);
    }

    // Candidates that never connect on their own: the test tells the race what happened.
    std::vector<INetConnection*> Fill(CServerConnHelper& set, std::initializer_list<int> kinds, uint32_t start)
    {
        std::vector<INetConnection*> connections;
        for (const int kind : kinds) {
            INetConnection* connection = CreateTcpCon(&sink_);
            set.Add(connection, kind, true);
            connections.push_back(connection);
        }
        // Deadlines are kept in milliseconds from this tick, while the race calls take the
        // absolute tick of the event. The candidates were added as ready, so connecting is all
        // they lack to be eligible.
        set.m_startTick = start;
        return connections;
    }

    // For connections no set holds any more, such as a winner, or ones that never were in a set.
    static void Release(INetConnection* connection)
    {
        connection->Close(0);
        NetworkDestroyConnection(connection);
    }

    // Passed by address to the connections, so it lives in the fixture and outlasts the sets local
    // to a test body.
    IdleSink sink_;
};

TEST_F(CandidateRaceTest, GraceDeadlineOfAHigherKindConnectingFirst)
{
    struct Case {
        uint32_t start;
        uint32_t at;       // ms after the start
        uint32_t preset;   // deadline before the event
        uint32_t floor;
        uint32_t deadline;  // after the event
        uint32_t timer;
    };
    // The grace equals the time already spent, held between 1000 and 15000 ms, and the deadline is
    // that time plus the grace: 300 + 1000 = 1300, 5000 + 5000 = 10000, 20000 + 15000 = 35000. A
    // floor raises an earlier deadline, so 4000 becomes 15000 and the timer is 15000 - 2000 =
    // 13000. A preset of 0 means no deadline yet; otherwise a later result leaves the preset alone
    // and the timer is 0.
    const Case cases[] = {
        {1000, 300, 0, 0, 1300, 1000},
        {1000, 5000, 0, 0, 10000, 5000},
        {1000, 20000, 0, 0, 35000, 15000},
        {1000, 999, 0, 0, 1999, 1000},
        {1000, 15001, 0, 0, 30001, 15000},
        // The directory-server session: preset 90000, floor 15000 for a TCP attempt.
        {1000, 2000, 90000, 15000, 15000, 13000},
        {1000, 2000, 90000, 0, 4000, 2000},
        {1000, 80000, 90000, 0, 90000, 0},  // 95000 is never armed
        // Across the wrap of the tick counter.
        {0xFFFFFF00u, 300, 0, 0, 1300, 1000},
        {0xFFFFF000u, 20000, 0, 0, 35000, 15000},
    };
    for (const Case& c : cases) {
        CServerConnHelper set;
        const auto connections = Fill(set, {1, 2}, c.start);
        set.m_deadline = c.preset;
        // For the wrap cases this sum overflows on purpose: 0xFFFFFF00 + 300 is 0x2C, and only an
        // unsigned difference from the start gives 300 again.
        const RaceStep step = ServerConn::RaceOnConnect(set, connections[1], 0, c.start + c.at, c.floor);
        EXPECT_EQ(step.outcome, RaceStep::kWait) << c.at;
        EXPECT_EQ(set.m_deadline, c.deadline) << c.at;
        EXPECT_EQ(step.timerMs, c.timer) << c.at;
    }
}

TEST_F(CandidateRaceTest, ShorterDeadlineReplacesLongerNeverTheOtherWay)
{
    CServerConnHelper set;
    const auto c = Fill(set, {1, 2, 3}, 0);
    // The floor lifts 2000 + 2000 to 15000. Kind 2 then connects at 2500 with no floor, and its
    // 5000 is earlier, so it replaces the deadline and the timer is armed anew for the remaining
    // 2500.
    RaceStep step = ServerConn::RaceOnConnect(set, c[2], 0, 2000, 15000);
    EXPECT_EQ(set.m_deadline, 15000u);
    EXPECT_EQ(step.timerMs, 13000u);
    step = ServerConn::RaceOnConnect(set, c[1], 0, 2500);
    EXPECT_EQ(set.m_deadline, 5000u);
    EXPECT_EQ(step.timerMs, 2500u);

    CServerConnHelper other;
    const auto d = Fill(other, {1, 2, 3}, 0);
    ServerConn::RaceOnConnect(other, d[1], 0, 2000);
    // The deadline of 4000 is already set, so the 15000 from this floor changes nothing, and timer
    // 0 tells the caller to leave the running timer alone.
    step = ServerConn::RaceOnConnect(other, d[2], 0, 2100, 15000);
    EXPECT_EQ(other.m_deadline, 4000u);
    EXPECT_EQ(step.timerMs, 0u);
}

TEST_F(CandidateRaceTest, TimerGivesTheBestConnectedKind)
{
    CServerConnHelper set;
    const auto c = Fill(set, {1, 2, 3}, 0);
    ServerConn::RaceOnConnect(set, c[2], 0, 300);
    ServerConn::RaceOnConnect(set, c[1], 0, 400);
    // Both connected candidates are higher kinds than 1, so neither won at once; on expiry the
    // lowest connected kind, 2, is taken.
    const RaceStep step = ServerConn::RaceOnTimer(set);
    EXPECT_EQ(step.outcome, RaceStep::kWon);
    EXPECT_EQ(step.winner, c[1]);
    EXPECT_EQ(set.Count(), 1u);  // kind 1 dropped; kind 3 goes with the set
    Release(step.winner);
}

TEST_F(CandidateRaceTest, TimerWithNothingConnectedFails)
{
    CServerConnHelper set;
    Fill(set, {1, 2}, 0);
    EXPECT_EQ(ServerConn::RaceOnTimer(set).outcome, RaceStep::kFailed);
    EXPECT_EQ(set.Count(), 0u);
}

TEST_F(CandidateRaceTest, LowerKindConnectingLaterWinsAtOnce)
{
    CServerConnHelper set;
    const auto c = Fill(set, {1, 2}, 0);
    ServerConn::RaceOnConnect(set, c[1], 0, 300);
    // No lower kind is left to wait for, so the win comes at once although the grace period from
    // tick 300 is still running. The loser stays in the set.
    const RaceStep step = ServerConn::RaceOnConnect(set, c[0], 0, 700);
    EXPECT_EQ(step.outcome, RaceStep::kWon);
    EXPECT_EQ(step.winner, c[0]);
    EXPECT_FALSE(set.Contains(c[0]));
    EXPECT_TRUE(set.Contains(c[1]));
    Release(step.winner);
}

TEST_F(CandidateRaceTest, OnlyCandidateWinsWithoutGrace)
{
    CServerConnHelper set;
    const auto c = Fill(set, {3}, 0);
    const RaceStep step = ServerConn::RaceOnConnect(set, c[0], 0, 50);
    EXPECT_EQ(step.outcome, RaceStep::kWon);
    EXPECT_EQ(step.timerMs, 0u);
    EXPECT_EQ(set.m_deadline, 0u);
    Release(step.winner);
}

TEST_F(CandidateRaceTest, FailsWhenTheLastAttemptGoes)
{
    CServerConnHelper set;
    const auto c = Fill(set, {1, 2, 3}, 0);
    // A failed or closed candidate no longer counts. The race waits while one is still trying, and
    // fails only when the last goes with nothing connected.
    EXPECT_EQ(ServerConn::RaceOnConnect(set, c[0], NET_CONNECT_REFUSED, 10).outcome, RaceStep::kWait);
    EXPECT_EQ(ServerConn::RaceOnClose(set, c[2], NET_CLOSE_PEER).outcome, RaceStep::kWait);
    EXPECT_EQ(ServerConn::RaceOnConnect(set, c[1], NET_CONNECT_TIMEOUT, 20).outcome, RaceStep::kFailed);
    // A higher kind that connected wins when the lower one fails.
    CServerConnHelper other;
    const auto d = Fill(other, {1, 2}, 0);
    ServerConn::RaceOnConnect(other, d[1], 0, 5);
    const RaceStep step = ServerConn::RaceOnConnect(other, d[0], NET_CONNECT_REFUSED, 6);
    EXPECT_EQ(step.outcome, RaceStep::kWon);
    EXPECT_EQ(step.winner, d[1]);
    Release(step.winner);
}

TEST_F(CandidateRaceTest, SetKeepsReadyAndIteratesInOrder)
{
    CServerConnHelper set;
    INetConnection* a = CreateTcpCon(&sink_);
    INetConnection* b = CreateTcpCon(&sink_);
    set.Add(a, 1, false);
    set.Add(b, 2, true);
    // The second Add of b changes nothing: the count stays 2 and its kind stays 2, not 3.
    set.Add(b, 3, true);  // a connection is held once
    EXPECT_EQ(set.Count(), 2u);
    set.SetConnected(a);
    EXPECT_EQ(set.GetBest(), nullptr);  // connected, not ready
    set.SetReady(a);
    EXPECT_EQ(set.GetBest(), a);
    EXPECT_EQ(set.GetKind(b), 2);
    EXPECT_FALSE(set.IsConnected(b));
    EXPECT_FALSE(set.IsReady(nullptr));
    std::vector<INetConnection*> seen;
    // Next takes no argument, so the set itself keeps the position and two walks over one set must
    // not overlap.
    for (INetConnection* c = set.First(); c != nullptr; c = set.Next())
        seen.push_back(c);
    EXPECT_EQ(seen.size(), 2u);
    set.DropUnconnected();
    EXPECT_EQ(set.Count(), 1u);
    EXPECT_EQ(set.First(), a);
}

TEST_F(CandidateRaceTest, EndpointOfRealConnections)
{
    INetAcceptor* tcp = CreateTcpMediaAcceptor(&sink_);
    INetAcceptor* udp = CreateUdpMediaAcceptor(&sink_);
    // Port 0 lets the system choose a free port, and Listen returns the chosen one.
    const uint16_t tcpPort = tcp->Listen(0, 0);
    const uint16_t udpPort = udp->Listen(0, 0);
    ASSERT_NE(tcpPort, 0);
    ASSERT_NE(udpPort, 0);
    const uint32_t address = rivozor::test::LoopbackAddressValue(0);
    INetConnection* t = CreateTcpCon(&sink_);
    INetConnection* u = CreateUdpMediaCon(&sink_, nullptr);
    ASSERT_EQ(t->Connect(address, tcpPort, NET_MODE_TCP, 0), 0);
    ASSERT_EQ(u->Connect(address, udpPort, NET_MODE_UDP, 0), 0);
    // Connect only starts the attempt; its result reaches the sink while events are processed.
    // Both results must be in before the endpoints are read.
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return sink_.connects.size() == 2; }, 5000));
    ServerConn::ConnectionEndpoint endpoint;
    ASSERT_TRUE(ServerConn::GetConnectionEndpoint(t, endpoint));
    EXPECT_EQ(endpoint.address, rivozor::test::LoopbackAddress(0));
    // The endpoint is the remote side: its port is the listener's, not the local one.
    EXPECT_EQ(endpoint.port, tcpPort);
    EXPECT_EQ(endpoint.transport, ServerConn::kEndpointTcp);
    ServerConn::ConnectionEndpoint other;
    ASSERT_TRUE(ServerConn::GetConnectionEndpointEx(u, other));
    EXPECT_EQ(other.port, udpPort);
    EXPECT_EQ(other.transport, ServerConn::kEndpointUdp);
    for (INetConnection* c : {t, u})
        Release(c);
    // The accepted ends are separate connections and need their own release, done before the
    // acceptors are destroyed.
    for (INetConnection* c : sink_.accepted)
        Release(c);
    for (INetAcceptor* a : {tcp, udp}) {
        a->Close();
        NetworkDestroyAcceptor(a);
    }
}

}  // namespace
