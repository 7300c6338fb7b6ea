// Media-server sessions reached through a directory server: the directory-server facade's
// listener races the command connection to zsim, the session's own races make the media
// connections.

#include "ZsimFixture.h"

#include "IDServer.h"
#include "MediaServerFromDServerImp.h"
#include "loopback.h"
#include "ZSimSample.h"
#include "platform/time/clock.h"
#include "platform/windows/event_loop.h"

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
    // The route logged in on the session's behalf: one log-in, then 112 from the session.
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
        platform::ProcessEvents(1);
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
