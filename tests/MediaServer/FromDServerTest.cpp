// Media-server sessions reached through a directory server: the directory-server facade's
// listener races the command connection to zsim, the session's own races make the media
// connections.

#include "ZsimFixture.h"

#include "CDServer.h"
#include "CDServerMSConnection.h"
#include "IDServer.h"
#include "MediaServerFromDServerImp.h"
#include "loopback.h"
#include "ZSimSample.h"
#include "platform/time/clock.h"
#include "platform/windows/event_loop.h"

#include <algorithm>

namespace {

using namespace ms_test;

struct NoEvents : ServerConn::IDServerSink {
    void OnConnect(uint32_t, int) override {}
    void OnLogin(uint32_t, int, const ServerConn::DServerLoginInfo*) override {}
    void OnClose(uint32_t, int) override {}
    void OnVerify(uint32_t, uint32_t, uint16_t, const std::string&) override {}
    void OnDeviceList(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerDeviceRecord*) override {}
    void OnReply67(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerReply67Record*) override {}
    void OnReply35(uint32_t, int, uint32_t, uint32_t, uint32_t, uint32_t, const ServerConn::MSRouteRecord*) override {}
    void OnReply122(uint32_t, int, uint32_t, uint32_t, uint32_t, uint32_t,
                    const ServerConn::MSRouteRecordDirectRelay*) override
    {
    }
    void OnReply118(uint32_t, int, uint32_t, uint32_t, const ServerConn::DServerStatusRecord*) override {}
    void OnReply110(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::MSRouteRecordSingle*) override {}
    void OnReply88(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerFlagRecord*) override {}
    void OnReply100(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerReply100Record*,
                    const uint32_t*) override
    {
    }
    void OnReply102(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerReply102Record*) override {}
};

// Slots of MSAddressRecord::ports.
enum { kExtTcp1, kExtUdp1, kTcp1, kUdp1, kExtTcp2, kExtUdp2, kTcp2, kUdp2 };

class FromDServerTest : public ZsimTest {
protected:
    void SetUp() override
    {
        ZsimTest::SetUp();
        dserver_ = ServerConn::CreateDServer(&noEvents_);
        StartSim();
    }
    void TearDown() override
    {
        DestroyMediaServer(ms_);
        ms_ = nullptr;
        ServerConn::DestroyDServer(dserver_);
        ZsimTest::TearDown();
    }
    // zsim as the public address on TCP port 1 and, for UDP, port 1 too.
    ServerConn::MSAddressRecord Address(uint16_t flags = 0) const
    {
        ServerConn::MSAddressRecord address;
        address.address = host_;
        address.ports[kTcp1] = port_;
        address.ports[kUdp1] = port_;
        address.flags = flags;
        address.user = state_.user;
        address.password = state_.password;
        return address;
    }
    ServerConn::MSRouteRecord Route(std::vector<uint32_t> cameras) const
    {
        ServerConn::MSRouteRecord route;
        route.mediaServerId = 44;
        route.address = Address();
        for (uint32_t camera : cameras)
            route.cameras.push_back({camera, L"", ""});
        return route;
    }
    std::string Id(int32_t id) const { return std::to_string(id); }

    NoEvents noEvents_;
    ServerConn::IDServer* dserver_ = nullptr;
    // Only TCP to the public address's plain ports, from sockets of their own.
    static constexpr uint32_t kTcpPublic = 0x2000 | 0x4 | 0x2 | 0x400;
};

TEST_F(FromDServerTest, ARoutedSessionLogsInAndItsCamerasStream)
{
    auto route = Route({1, 2});
    const int32_t id = ms_->GetCommand()->ConnectFromDServerAuto(&route, dserver_, kTcpPublic);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(WaitFor("OnLogin " + Id(id) + " 0"));
    // The route logged in on the session's behalf: one log-in, then 112 from the session (which
    // reports the log-in as it sends 112, so zsim may not have it yet).
    ASSERT_TRUE(Wait([&] { return !Recorded(112).empty(); }));
    EXPECT_EQ(Recorded(1).size(), 1u);
    EXPECT_EQ(Recorded(112).size(), 1u);

    // Camera 2 is not the first camera: its own race, logged in with its key.
    ASSERT_TRUE(OpenMedia(id, 2));
    const auto logins = Recorded(1);
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_TRUE(logins[1].media);
    EXPECT_EQ(logins[1].cameraKey, 2u);
    MSMediaOpenRecord open{1, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ms_->GetMedia()->RequestMediaOpen(id, 2, open, 0));
    ASSERT_TRUE(WaitFor("OnMediaOpen " + Id(id) + " 2 0"));
    ASSERT_TRUE(StreamFrames(3));
    EXPECT_EQ(rec_.frames.front().camera, 2u);

    // A camera outside the route's cameras cannot be opened.
    EXPECT_FALSE(ms_->GetMedia()->OpenMediaConnection(id, 3, 1, 1));
}

TEST_F(FromDServerTest, ATcpOpenUsesNoUdpCandidate)
{
    auto route = Route({1, 2});
    route.address.addresses = {host_};
    route.client.flags = 2;
    route.address.flags = 2;
    const int32_t id = ms_->GetCommand()->ConnectFromDServerAuto(&route, dserver_, 0x2000 | 0x4 | 0x2 | 0x400);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(WaitFor("OnLogin " + Id(id) + " 0"));
    CMediaServerFromDServerImp::CNCSink sink(nullptr, route.address, route.client, 0);
    for (const auto& candidate : sink.TcpList())
        EXPECT_EQ(candidate.transport, 1u);
    // The UDP list puts each group's UDP candidates before its TCP ones.
    std::vector<uint16_t> transports;
    for (const auto& candidate : sink.UdpList())
        transports.push_back(candidate.transport);
    EXPECT_EQ(transports, (std::vector<uint16_t>{2, 2, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1}));
    ASSERT_TRUE(OpenMedia(id, 2, 1));
    EXPECT_EQ(Recorded(1).back().cameraKey, 2u);
}

TEST_F(FromDServerTest, TheFirstCameraOverAUdpCommandConnectionUsesRequest37)
{
    auto route = Route({1, 2});
    route.client.flags = 2;
    route.address.flags = 2;
    // UDP to the public address only: the command connection is UDP.
    const int32_t id = ms_->GetCommand()->ConnectFromDServerAuto(&route, dserver_, 0x2000 | 0x8 | 0x2 | 0x400);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(WaitFor("OnLogin " + Id(id) + " 0"));
    ASSERT_TRUE(ms_->GetMedia()->OpenMediaConnection(id, 1, 2, 1));
    ASSERT_TRUE(Wait([&] { return !Recorded(37).empty(); }));
    EXPECT_EQ(Recorded(1).size(), 1u); // no media log-in: the command connection carries it
    // Without reply 38 the camera fails after a minute.
    EXPECT_FALSE(rec_.Has("OnMediaConnect " + Id(id) + " 1 0"));
    clock_.Advance(60000);
    ASSERT_TRUE(WaitFor("OnMediaConnect " + Id(id) + " 1 1"));
}

TEST_F(FromDServerTest, RefusedRoutesThrowAndGiveNoSession)
{
    auto route = Route({});
    EXPECT_EQ(ms_->GetCommand()->ConnectFromDServerAuto(&route, dserver_, 0), 0);
    route = Route({1});
    route.address.address.clear();
    EXPECT_EQ(ms_->GetCommand()->ConnectFromDServerAuto(&route, dserver_, 0), 0);
    EXPECT_EQ(ms_->GetCommand()->ConnectFromDServerAuto(&route, nullptr, 0), 0);
}

}  // namespace

namespace {

TEST_F(FromDServerTest, ARelayReadyFirstGivesTheDirectRouteAGraceThenIsTaken)
{
    // The direct route's server never answers its log-in; the relay logs in after about
    // 2000 ms. The direct route then gets 3000 ms, fails, and the relay is taken.
    state_.knobs.silent = true;
    zsim::ZState relayState = zsim::SampleState(MEDIASERVER_FRAMES_DIR);
    relayState.knobs.delayMs = 1000;
    NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(1));
    zsim::ZSimServer relay(relayState);
    const uint16_t relayPort = relay.Start(0);
    NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(0));
    ASSERT_NE(relayPort, 0);

    ServerConn::MSRouteRecordDirectRelay route;
    route.mediaServerId = 44;
    route.direct = Address();
    route.relay = Address();
    route.relay.address = rivozor::test::LoopbackAddress(1);
    route.relay.ports[kTcp1] = relayPort;
    route.camera = {1, L"", ""};
    const uint32_t start = GetTickCount();
    const int32_t id = ms_->GetCommand()->ConnectFromDServerDirectRelay(&route, dserver_, kTcpPublic);
    ASSERT_NE(id, 0);
    EXPECT_EQ(ms_->GetCommand()->GetConnectKind(id), 0u);
    uint32_t loggedInAt = 0;
    for (int step = 0; step < 300 && loggedInAt == 0; ++step) {
        clock_.Advance(50);
        Settle();
        if (rec_.Has("OnLogin " + Id(id) + " 0"))
            loggedInAt = GetTickCount() - start;
    }
    ASSERT_NE(loggedInAt, 0u);
    // Well before the direct route's own 10000 ms window would have ended.
    EXPECT_GE(loggedInAt, 4000u);
    EXPECT_LE(loggedInAt, 7000u);
    EXPECT_EQ(ms_->GetCommand()->GetConnectKind(id), 3u);
}

} // namespace

namespace {

TEST(DirectRouteGraceTest, FollowsTheRelaysTimeWithinItsBounds)
{
    struct Case {
        uint32_t took, elapsed, grace;
    };
    const Case cases[] = {
        {2000, 2000, 3000},   // a quick relay: raised to the 3000 ms floor
        {2000, 4000, 1000},   // two seconds later only 1000 ms are left
        {2000, 4500, 1000},   // never below 1000 ms
        {8000, 8000, 1000},   // the 16000 ms ceiling on the whole race
        {6000, 7000, 5000},   // the relay's own time, less the time since it was ready
        {20000, 20000, 1000}, // capped to 15000 ms, then past the ceiling
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMediaServerFromDServerImp::DirectRouteGrace(c.took, c.elapsed), c.grace)
            << c.took << " " << c.elapsed;
}

} // namespace

namespace {

// Routes that wait for the media server's own connections to the listener: zsim dials the
// listener's ports with a greeting naming camera 1.
class IncomingRouteTest : public FromDServerTest {
protected:
    ServerConn::CDServerMSConnection& Listener()
    {
        return *dynamic_cast<ServerConn::CDServer&>(*dserver_).Listener();
    }
    bool DialListener(bool udp)
    {
        const uint16_t port = udp ? dserver_->GetUdpPort() : dserver_->GetTcpPort();
        return sim_->Dial({udp, rivozor::test::LoopbackAddressValue(0), port, 1, 1});
    }
    size_t Dialled(bool connectedOnly = true) const
    {
        size_t n = 0;
        for (const auto& link : sim_->Links())
            n += link.dialled && (link.connected || !connectedOnly) ? 1 : 0;
        return n;
    }
    // The index of the dialled connection that is not the logged-in command connection.
    size_t Spare() const
    {
        const auto links = sim_->Links();
        for (size_t i = 0; i < links.size(); ++i)
            if (links[i].dialled && !(links[i].loggedIn && !links[i].media))
                return i;
        return links.size();
    }
    // A route of cameras 1 and 2, client with a public address, TCP only (TPL), that takes
    // only incoming connections; zsim answers it with a pair: command connection and spare.
    int32_t PairedSession()
    {
        auto route = Route({1, 2});
        route.client.flags = 1;
        const int32_t id = ms_->GetCommand()->ConnectFromDServerAuto(&route, dserver_, kIncoming);
        EXPECT_NE(id, 0);
        EXPECT_TRUE(DialListener(false));
        EXPECT_TRUE(DialListener(false));
        EXPECT_TRUE(WaitFor("OnLogin " + Id(id) + " 0"));
        return id;
    }

    static constexpr uint32_t kIncoming = 0x1000;
};

TEST_F(IncomingRouteTest, TheFifthIncomingUdpConnectionOfAnUllRouteIsNoCandidate)
{
    // Both ends behind routers, UDP usable: ULL. Answers wait on the clock, so the race stays
    // open while all five connections arrive.
    auto route = Route({1, 2});
    route.client.flags = 2;
    route.address.flags = 2;
    state_.knobs.delayMs = 500;
    const int32_t id = ms_->GetCommand()->ConnectFromDServerAuto(&route, dserver_, kIncoming);
    ASSERT_NE(id, 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(DialListener(true));
    ASSERT_TRUE(Wait([&] { return Dialled() == 5 && Listener().WaitingCount() == 0; }));
    // Each candidate is logged in at once: four log-ins, none on the fifth connection.
    ASSERT_TRUE(Wait([&] { return Recorded(1).size() >= 4; }));
    Settle();
    EXPECT_EQ(Recorded(1).size(), 4u);
    for (int step = 0; step < 10 && !rec_.Has("OnLogin " + Id(id) + " 0"); ++step) {
        clock_.Advance(500);
        Settle();
    }
    EXPECT_TRUE(rec_.Has("OnLogin " + Id(id) + " 0"));
    EXPECT_EQ(Recorded(1).size(), 4u);
}

TEST_F(IncomingRouteTest, AGreetingWithoutEitherLowBitIsClosed)
{
    auto route = Route({1, 2});
    route.client.flags = 2;
    route.address.flags = 2;
    const int32_t id = ms_->GetCommand()->ConnectFromDServerAuto(&route, dserver_, kIncoming);
    ASSERT_NE(id, 0);
    const uint32_t address = rivozor::test::LoopbackAddressValue(0);
    ASSERT_TRUE(sim_->Dial({true, address, dserver_->GetUdpPort(), 4, 1}));
    ASSERT_TRUE(Wait([&] { return !state_.attempts.empty() && Dialled(false) == 0; }));
    EXPECT_TRUE(Recorded(1).empty());
    // Bit 1 alone is enough.
    ASSERT_TRUE(sim_->Dial({true, address, dserver_->GetUdpPort(), 2, 1}));
    ASSERT_TRUE(WaitFor("OnLogin " + Id(id) + " 0"));
    EXPECT_EQ(Recorded(1).size(), 1u);
}

TEST_F(IncomingRouteTest, TheSpareServesTheFirstCameraAndIsReusedWithoutANewRace)
{
    const int32_t id = PairedSession();
    ASSERT_NE(id, 0);
    ASSERT_EQ(Recorded(1).size(), 1u);
    const size_t attempts = state_.attempts.size();

    // The first camera logs in on the spare as its media: no connection of its own.
    ASSERT_TRUE(OpenMedia(id, 1));
    ASSERT_EQ(Recorded(1).size(), 2u);
    EXPECT_TRUE(Recorded(1).back().media);
    EXPECT_EQ(Recorded(1).back().cameraKey, 1u);
    EXPECT_EQ(state_.attempts.size(), attempts);
    MSMediaOpenRecord open{1, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ms_->GetMedia()->RequestMediaOpen(id, 1, open, 0));
    ASSERT_TRUE(WaitFor("OnMediaOpen " + Id(id) + " 1 0"));
    ASSERT_TRUE(StreamFrames(2));
    EXPECT_EQ(rec_.frames.front().camera, 1u);

    // Closing the camera keeps the spare; opening it again takes the spare, already logged in.
    EXPECT_TRUE(ms_->GetMedia()->CloseMediaConnection(id, 1));
    Settle();
    EXPECT_EQ(Dialled(), 2u);
    const size_t connects = rec_.Count("OnMediaConnect " + Id(id) + " 1 0");
    ASSERT_TRUE(ms_->GetMedia()->OpenMediaConnection(id, 1, 1, 1));
    ASSERT_TRUE(Wait([&] { return rec_.Count("OnMediaConnect " + Id(id) + " 1 0") > connects; }));
    Settle();
    EXPECT_EQ(Recorded(1).size(), 2u);
    EXPECT_EQ(state_.attempts.size(), attempts);
    EXPECT_FALSE(rec_.Has("OnClose " + Id(id)));
}

TEST_F(IncomingRouteTest, AConnectionArrivingAfterThePairIsClosed)
{
    // The route has finished with its pair: a further connection for its camera is not held.
    const int32_t id = PairedSession();
    ASSERT_NE(id, 0);
    ASSERT_TRUE(DialListener(false));
    ASSERT_TRUE(Wait([&] { return Dialled(false) == 2; }));
    Settle();
    EXPECT_EQ(Dialled(false), 2u);
    EXPECT_EQ(Listener().WaitingCount(), 0u);
    EXPECT_FALSE(rec_.Has("OnClose " + Id(id)));
}

TEST_F(IncomingRouteTest, TheSpareClosingEndsTheSession)
{
    const int32_t id = PairedSession();
    ASSERT_NE(id, 0);
    Settle();
    ASSERT_FALSE(rec_.Has("OnClose " + Id(id)));
    const size_t spare = Spare();
    ASSERT_LT(spare, sim_->Links().size());
    sim_->CloseLink(spare);
    ASSERT_TRUE(Wait([&] { return rec_.Count("OnClose " + Id(id)) > 0; }));
}

// A relay on the second address that passes everything on to zsim.
class RelayTest : public FromDServerTest {
protected:
    void SetUp() override
    {
        FromDServerTest::SetUp();
        relayState_.knobs.relayAddress = rivozor::test::LoopbackAddressValue(0);
        relayState_.knobs.relayPort = port_;
        NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(1));
        relay_ = std::make_unique<zsim::ZSimServer>(relayState_);
        relayPort_ = relay_->Start(0);
        NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(0));
        ASSERT_NE(relayPort_, 0);
    }
    void TearDown() override
    {
        DestroyMediaServer(ms_);
        ms_ = nullptr;
        relay_.reset();
        FromDServerTest::TearDown();
    }
    // A direct-and-relay route whose direct part has no address: only the relay is asked.
    ServerConn::MSRouteRecordDirectRelay RelayOnly(uint16_t flags = 0)
    {
        ServerConn::MSRouteRecordDirectRelay route;
        route.mediaServerId = 44;
        route.direct = Address(flags);
        route.direct.address.clear();
        route.relay = Address(flags);
        route.relay.address = rivozor::test::LoopbackAddress(1);
        route.relay.ports[kTcp1] = relayPort_;
        route.relay.ports[kUdp1] = relayPort_;
        route.client.flags = flags;
        route.camera = {1, L"", ""};
        return route;
    }
    std::vector<uint8_t> Relayed() const
    {
        std::vector<uint8_t> commands;
        for (const zsim::ZRecord& r : relayState_.records)
            commands.push_back(r.command);
        return commands;
    }

    zsim::ZState relayState_;
    std::unique_ptr<zsim::ZSimServer> relay_;
    uint16_t relayPort_ = 0;
};

TEST_F(RelayTest, ARefusedDirectRouteGivesARelayOnlySessionThroughTheRelay)
{
    auto route = RelayOnly();
    const int32_t id = ms_->GetCommand()->ConnectFromDServerDirectRelay(&route, dserver_, kTcpPublic);
    ASSERT_NE(id, 0);
    EXPECT_EQ(ms_->GetCommand()->GetConnectKind(id), 3u);
    ASSERT_TRUE(WaitFor("OnLogin " + Id(id) + " 0"));
    EXPECT_EQ(ms_->GetCommand()->GetConnectKind(id), 3u);

    // The log-in and the camera's media went through the relay to zsim.
    ASSERT_TRUE(OpenMedia(id, 1));
    ASSERT_TRUE(Wait([&] { return Relayed().size() == 6; }));
    // The two connections' requests may interleave on their way through the relay.
    auto relayed = Relayed();
    std::sort(relayed.begin(), relayed.end());
    EXPECT_EQ(relayed, (std::vector<uint8_t>{1, 1, 3, 3, 16, 112}));
    EXPECT_EQ(Recorded(1).size(), 2u);
    MSMediaOpenRecord open{1, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ms_->GetMedia()->RequestMediaOpen(id, 1, open, 0));
    ASSERT_TRUE(WaitFor("OnMediaOpen " + Id(id) + " 1 0"));
    ASSERT_TRUE(StreamFrames(2));
    EXPECT_EQ(rec_.frames.front().camera, 1u);
    EXPECT_EQ(relay_->RelayedCount(), 2u);
}

TEST_F(RelayTest, AUdpRouteLogsInThroughTheRelay)
{
    auto route = RelayOnly(2);
    const int32_t id = ms_->GetCommand()->ConnectFromDServerDirectRelay(&route, dserver_, 0x2000 | 0x8 | 0x2 | 0x400);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(WaitFor("OnLogin " + Id(id) + " 0"));
    ASSERT_TRUE(Wait([&] { return Relayed().size() == 4; }));
    EXPECT_EQ(Relayed(), (std::vector<uint8_t>{1, 3, 16, 112}));
    ASSERT_EQ(relayState_.attempts.size(), 1u);
    EXPECT_TRUE(relayState_.attempts[0].udp);
    ASSERT_EQ(Recorded(1).size(), 1u);
}

} // namespace
