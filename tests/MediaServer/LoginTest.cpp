/*
 * Runs the client against a simulated server and checks its command connections: log-in, the
 * choice of transport, result codes, ids and closing, and also the server timer and the facade's
 * teardown. A test sets state_ and its knobs, starts the simulator, then calls Login or Connect.
 * It reads the outcome from the events kept in rec_ and from the requests the simulator kept in
 * state_.records. Time limits are reached by advancing clock_, so a test must first wait until the
 * step being timed has begun.
 */
#include "ZsimFixture.h"

#include "IServerTimer.h"
#include "SimBytes.h"
#include "MediaServer.h"
#include "BareSession.h"
#include "platform/windows/event_loop.h"

using namespace ms_test;

using MediaServerLogin = ZsimTest;

TEST_F(MediaServerLogin, LogsInWithTheDigestAndLearnsTheServer)
{
    StartSim();
    const int32_t id = Login();
    EXPECT_EQ(id, 1);
    ASSERT_TRUE(WaitFor("OnServerOption 1 0 1"));
    EXPECT_EQ(rec_.events.front(), "OnConnect 1 0");
    std::vector<int> commands;
    for (const zsim::ZRecord& r : state_.records)
        commands.push_back(r.command);
    // Compares the whole list, so an extra, missing or reordered request fails too.
    EXPECT_EQ(commands, (std::vector<int>{1, 3, 112}));
    IMSCommand* command = ms_->GetCommand();
    EXPECT_EQ(command->GetProtocolVersion(id), 4);
    EXPECT_EQ(command->GetServerType(id), 1u);
    EXPECT_EQ(command->GetConnectKind(id), 1u);
    const ServerConn::ConnectionEndpoint* endpoint = command->GetCommandEndpoint(id);
    ASSERT_NE(endpoint, nullptr);
    EXPECT_EQ(endpoint->address, host_);
    EXPECT_EQ(endpoint->port, port_);
    EXPECT_EQ(endpoint->transport, 1u);
}

// Transport 1 is TCP and 2 is UDP. Mask 0 leaves both open, 0x100 leaves UDP and 0x80 leaves TCP,
// so only the first two rows are decided by which attempt succeeds.
TEST_F(MediaServerLogin, RaceOfTheTransports)
{
    const struct Case {
        const char* name;
        bool refuseTcp;
        uint32_t mask;
        uint32_t transport;
    } cases[] = {
        {"TCP wins", false, 0, 1},
        {"TCP refused: UDP wins", true, 0, 2},
        {"UDP only", false, 0x100, 2},
        {"TCP only", false, 0x80, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state_.knobs.refuseTcp = c.refuseTcp;
        StartSim();
        const int32_t id = Login(c.mask);
        const ServerConn::ConnectionEndpoint* endpoint = ms_->GetCommand()->GetCommandEndpoint(id);
        ASSERT_NE(endpoint, nullptr);
        EXPECT_EQ(endpoint->transport, c.transport);
        // Ends the connection before its simulator goes, so the next row starts with neither. ms_
        // lives on, which is why each row uses the id that Login returned.
        ms_->GetCommand()->Disconnect(id);
        sim_.reset();
    }
}

// Each row needs a new log-in, because the kind is fixed by a connection's first log-in result.
// Word 99 gives kind 1, the same as word 17.
TEST_F(MediaServerLogin, KindWordsGiveTheServerKindOnce)
{
    StartSim();
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 0}, {16, 2}, {18, 4}, {19, 3}, {17, 1}, {99, 1}};
    for (const auto& [word, kind] : cases) {
        SCOPED_TRACE(word);
        state_.kindWord = word;
        const int32_t id = Login();
        EXPECT_EQ(ms_->GetCommand()->GetServerType(id), kind);
    }
}

TEST_F(MediaServerLogin, ASecondLogInResultKeepsTheKindAndVersion)
{
    StartSim();
    const int32_t id = Login();
    nvrsim::SimWriter body;
    body.Dword(1).Dword(16);
    sim_->Push(4, body.Data());
    // A log-in result makes the client send 112 again, so a second 112 shows that the pushed
    // message was handled. Without this wait the checks below could pass before it arrived. Word
    // 16 gave kind 2 in the test above, yet the kind here stays 1.
    ASSERT_TRUE(Wait([&] { return Recorded(112).size() == 2; }));
    EXPECT_EQ(ms_->GetCommand()->GetServerType(id), 1u);
    EXPECT_EQ(ms_->GetCommand()->GetProtocolVersion(id), 4);
}

TEST_F(MediaServerLogin, RefusedLogIns)
{
    const struct Case {
        const char* name;
        uint16_t challengeStatus;
        std::string user;
        std::string password;
        int32_t result;
        // How far the log-in got: 1 means refused at the first request, 2 means refused after the
        // second. The 33-byte user name gives 0, as nothing is sent, but the result still comes as
        // an event.
        size_t requests;
    } cases[] = {
        {"challenge status 1", 1, "admin", "secret", 2, 1},
        {"unknown user", 0, "nobody", "secret", 2, 1},
        {"wrong password", 0, "admin", "wrong", 3, 2},
        {"challenge status 5", 5, "admin", "secret", 4, 1},
        {"user over 32 bytes", 0, std::string(33, 'a'), "secret", 2, 0},
    };
    StartSim();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count below is per row, so requests of earlier rows must go.
        state_.records.clear();
        state_.knobs.challengeStatus = c.challengeStatus;
        MSLoginParam login{host_, port_, c.user, c.password};
        const int32_t id = ms_->GetCommand()->Connect(login, 0, 0, 0);
        ASSERT_TRUE(WaitFor("OnLogin " + std::to_string(id) + " " + std::to_string(c.result)));
        EXPECT_EQ(state_.records.size(), c.requests);
        EXPECT_FALSE(ms_->GetCommand()->Disconnect(id));  // gone before the event
        EXPECT_EQ(ms_->GetCommand()->GetProtocolVersion(id), 0xFFFF);
    }
}

TEST_F(MediaServerLogin, ASilentServerFailsTheLogInAfterAMinute)
{
    state_.knobs.silent = true;
    StartSim();
    const int32_t id = Connect();
    ASSERT_TRUE(WaitFor("OnConnect 1 0"));
    // The log-in request must have reached the server before the clock moves. The checks then fall
    // at 59 and 61 seconds, on either side of the limit.
    ASSERT_TRUE(Wait([&] { return !state_.records.empty(); }));
    clock_.Advance(59000);
    Settle();
    EXPECT_EQ(rec_.Count("OnLogin"), 0u);
    clock_.Advance(2000);
    EXPECT_TRUE(WaitFor("OnLogin " + std::to_string(id) + " 4"));
}

TEST_F(MediaServerLogin, ConnectionIdsAndFailedConnects)
{
    state_.knobs.refuseTcp = true;
    state_.knobs.refuseUdp = true;
    StartSim();
    IMSCommand* command = ms_->GetCommand();
    // Connect hands out an id at once, and the refusal follows as an event with result 1. By then
    // the id is no longer usable.
    EXPECT_EQ(Connect(0x80), 1);
    ASSERT_TRUE(WaitFor("OnConnect 1 1"));
    EXPECT_FALSE(command->Disconnect(1));
    MSLoginParam named{"localhost", port_, "admin", "secret"};
    EXPECT_EQ(command->Connect(named, 0, 0, 0), 0);  // not a dotted address: uses up id 2
    EXPECT_EQ(Connect(0x80), 3);
    EXPECT_FALSE(command->RequestCameraList(3));  // no command connection yet
}

TEST_F(MediaServerLogin, DisconnectAndClose)
{
    StartSim();
    const int32_t a = Login();
    const int32_t b = Login();
    EXPECT_TRUE(ms_->GetCommand()->Disconnect(a));
    EXPECT_FALSE(ms_->GetCommand()->RequestCameraList(a));
    // Here the server ends the link, which is reported by OnClose, and connection b is already
    // gone when the test sees that event.
    sim_->DropLinks();
    ASSERT_TRUE(WaitFor("OnClose " + std::to_string(b) + " 0"));
    EXPECT_FALSE(ms_->GetCommand()->Disconnect(b));
}

namespace {

struct TimerSink : IServerTimerSink {
    void OnServerTimer(IServerTimer* timer, uint32_t param) override { fired.push_back({timer, param}); }
    std::vector<std::pair<IServerTimer*, uint32_t>> fired;
};

}  // namespace

// 0x80000064 runs as 0x64, which is 100 ms: nothing fires at 99 and one event comes at 100.
// GetInterval still returns the value as it was passed in, until Stop sets it and the parameter to
// 0.
TEST_F(MediaServerLogin, ServerTimerRunsTheMaskedInterval)
{
    TimerSink sink;
    IServerTimer* timer = CreateServerTimer(&sink);
    ASSERT_NE(timer, nullptr);
    timer->Stop();
    EXPECT_FALSE(timer->IsRunning());
    timer->Start(0x80000064, 7);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(timer->GetInterval(), 0x80000064u);
    EXPECT_EQ(timer->GetParam(), 7u);
    clock_.Advance(99);
    platform::ProcessEvents();
    EXPECT_TRUE(sink.fired.empty());
    clock_.Advance(1);
    platform::ProcessEvents();
    ASSERT_EQ(sink.fired.size(), 1u);
    EXPECT_EQ(sink.fired[0], std::make_pair(timer, 7u));
    timer->Stop();
    EXPECT_EQ(timer->GetInterval(), 0u);
    EXPECT_EQ(timer->GetParam(), 0u);
    EXPECT_FALSE(DestroyServerTimer(nullptr));
    EXPECT_TRUE(DestroyServerTimer(timer));
}

namespace {

// Kept outside the connections because it is read after they have been destroyed.
std::vector<int32_t> g_destroyed;

// A connection that only tells when it goes.
class RecordingConnection : public BareSession {
public:
    using BareSession::BareSession;
    // GetId still works here, since the base part is destroyed only after this body has run.
    ~RecordingConnection() override { g_destroyed.push_back(GetId()); }
};

}  // namespace

TEST_F(MediaServerLogin, DestroyingTheFacadeDestroysItsConnectionsLowestIdFirst)
{
    auto* facade = static_cast<CMediaServer*>(CreateMediaServer(nullptr, nullptr, nullptr, nullptr));
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(facade->NextConnectionId());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
    // Added as 3, 1, 2, so neither the order of adding nor its reverse could give the expected 1,
    // 2, 3. The facade takes ownership and deletes the connections.
    for (int32_t id : {3, 1, 2})
        facade->AddConnection(id, new RecordingConnection(facade->MakeContext(id)));
    g_destroyed.clear();
    EXPECT_TRUE(DestroyMediaServer(facade));
    EXPECT_EQ(g_destroyed, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(DestroyMediaServer(nullptr));
}

TEST_F(MediaServerLogin, OnPort80OnlyTcpIsTried)
{
    // Builds the simulator directly because this test needs a fixed port. Start returns the port
    // it got, and anything but 80 skips the test.
    sim_ = std::make_unique<zsim::ZSimServer>(state_);
    port_ = sim_->Start(80);
    if (port_ != 80)
        GTEST_SKIP() << "port 80 cannot be bound here";
    const int32_t id = Login();
    const ServerConn::ConnectionEndpoint* endpoint = ms_->GetCommand()->GetCommandEndpoint(id);
    ASSERT_NE(endpoint, nullptr);
    // TCP on port 80 is reported as transport 3, not as the 1 seen on other ports.
    EXPECT_EQ(endpoint->transport, 3u);
    EXPECT_EQ(sim_->LinkCount(), 1u);  // no UDP attempt reached the server
}
