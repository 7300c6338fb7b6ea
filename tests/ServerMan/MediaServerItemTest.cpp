/*
 * Runs the media server item against a simulated server and follows it from login to removal. A
 * test first sets up the server's state, then adds a server through the manager and waits until
 * the wanted state or event shows up in the shared log. Waits with a condition end as soon as it
 * holds, while Advance lets a fixed time pass, which is how the retry delays are measured. In the
 * states checked here, 1 is a running attempt, 5 a completed login, and 3, 6 and 7 are a wrong
 * password, a lost connection and a refused one.
 */
#include "ZsimFixture.h"

#include "IServerManInstImpSink.h"

#include <algorithm>

namespace rivozor::test {
namespace {

using ServerMan::IServerManInstImpSink;

class MediaServerItemTest : public ZsimTest {};

TEST_F(MediaServerItemTest, AddServerLogsInAndLoadsTheCameraTree)
{
    std::uint32_t server = AddAndLoad();
    EXPECT_EQ(server, 1u);

    std::vector<std::uint32_t> states;
    for (const Event& event : log_.Named("StateChange"))
        states.push_back(event.state);
    // A login that works at the first try passes through 1 and 5 only. The type was given as 2
    // from the start, so no TypeChange follows.
    EXPECT_EQ(states, (std::vector<std::uint32_t>{1, 5}));
    EXPECT_EQ(ServerState(server), 5u);
    EXPECT_EQ(log_.Count("TypeChange"), 0u);
    EXPECT_EQ(inst_->GetServerManage()->GetServerType(server), 2u);

    // Every camera and group reported itself; a group only after its parent.
    EXPECT_EQ(log_.Count("Camera.Append"), 3u);
    std::vector<std::uint32_t> groups = log_.Ids("Group.Append");
    ASSERT_EQ(groups.size(), 2u);
    auto* groupManage = inst_->GetGroupManage();
    EXPECT_EQ(groupManage->GetParentGroup(groups[1]), groups[0]);
    EXPECT_EQ(groupManage->GetGroupServer(groups[0]), server);
    EXPECT_EQ(log_.Count("CameraList"), 1u);

    // Memberships: camera 1 in the site group, 2 and 3 in the hall.
    auto* cameras = inst_->GetCameraManage();
    EXPECT_EQ(cameras->GetCameraGroup(CameraOf(server, 1)), groups[0]);
    EXPECT_EQ(cameras->GetCameraGroup(CameraOf(server, 2)), groups[1]);
    EXPECT_EQ(cameras->GetCameraName(CameraOf(server, 3)), L"Yard");
    EXPECT_EQ(cameras->GetCameraSerial(CameraOf(server, 1)), L"SN-0001");
    EXPECT_EQ(cameras->GetCameraTopServer(CameraOf(server, 1)), server);

    // A second list changes nothing and raises no second CameraList.
    EXPECT_TRUE(inst_->GetServerManage()->Reconnect(server));
    Advance(600);
    // A second request 16 shows that the list was asked for again. The next 100 ms let its answer
    // be handled before the counts are compared.
    WaitFor([&] { return Records(16).size() >= 2; });
    Advance(100);
    EXPECT_EQ(log_.Count("CameraList"), 1u);
    EXPECT_EQ(log_.Count("Camera.Append"), 3u);
}

TEST_F(MediaServerItemTest, LiveFramesReachTheMediaSinkWhileTheMediaIsOpen)
{
    std::uint32_t server = AddAndLoad();
    std::uint32_t camera = CameraOf(server, 1);
    auto* media = inst_->GetMediaManage();
    ASSERT_TRUE(media->OpenMedia(camera, 17));
    ASSERT_TRUE(media->GetRealTime()->OpenRealTimeStream(camera, 0));
    ASSERT_TRUE(WaitFor([&] { return log_.frames.size() >= 3; }));
    // Frames may carry no size and then have width 0, so the first one with a size is looked up.
    auto sized = std::find_if(log_.frames.begin(), log_.frames.end(),
                              [](const ServerMan::MediaFrame& frame) { return frame.width != 0; });
    ASSERT_NE(sized, log_.frames.end());
    // The size the frame probes found in the fixture that carried it.
    std::pair<std::uint32_t, std::uint32_t> size{sized->width, sized->height};
    EXPECT_TRUE(size == std::make_pair(352u, 288u) || size == std::make_pair(640u, 480u)
                || size == std::make_pair(1920u, 1080u))
        << size.first << "x" << size.second;
    EXPECT_EQ(log_.frames.front().camera, 1u);
    EXPECT_TRUE(inst_->GetCameraManage()->IsMediaConnected(camera));
    // The real-time open went out on the camera's media connection with stream kind 1.
    std::vector<zsim::ZRecord> opens = Records(50, true);
    ASSERT_EQ(opens.size(), 1u);
    ASSERT_GE(opens[0].body.size(), 4u);
    // The last byte of the first word holds the stream kind; the length check above keeps this
    // access inside the body.
    EXPECT_EQ(opens[0].body[3], 1u);
    EXPECT_EQ(opens[0].cameraKey, 1u);

    // Stopped, the camera stays open: its stream can start again.
    ASSERT_TRUE(media->StopMedia(camera));
    // Emptied so that only frames of the restarted stream can end the wait.
    log_.frames.clear();
    ASSERT_TRUE(media->GetRealTime()->OpenRealTimeStream(camera, 0));
    ASSERT_TRUE(WaitFor([&] { return !log_.frames.empty(); }));

    ASSERT_TRUE(media->CloseMedia(camera));
    // Frames already on their way get 500 ms to arrive and are then thrown away. Anything logged
    // in the two seconds after that would come from a stream still running.
    Advance(500);
    log_.frames.clear();
    Advance(2000);
    EXPECT_TRUE(log_.frames.empty());
    // Closing, unlike stopping, takes back the permission to start a stream; OpenMedia would have
    // to come first again.
    EXPECT_FALSE(media->GetRealTime()->OpenRealTimeStream(camera, 0));
}

// No stream is started, so the frames handed in here are the only ones. Of the four, the one
// before opening and the one after closing are dropped; those while open and after the stop get
// through, which makes two.
TEST_F(MediaServerItemTest, MediaEventsReachTheSinksOnlyForOpenCameras)
{
    std::uint32_t server = AddAndLoad();
    std::uint32_t camera = CameraOf(server, 2);
    auto* report = dynamic_cast<IServerManInstImpSink*>(inst_);
    ASSERT_NE(report, nullptr);
    ServerMan::MediaFrame frame;
    auto* media = inst_->GetMediaManage();
    report->MediaData(camera, &frame);
    EXPECT_EQ(log_.Count("Media.MediaData"), 0u);
    ASSERT_TRUE(media->OpenMedia(camera, 17));
    report->MediaData(camera, &frame);
    ASSERT_TRUE(media->StopMedia(camera));
    report->MediaData(camera, &frame);
    EXPECT_EQ(log_.Count("Media.MediaData"), 2u);
    ASSERT_TRUE(media->CloseMedia(camera));
    report->MediaData(camera, &frame);
    EXPECT_EQ(log_.Count("Media.MediaData"), 2u);
}

TEST_F(MediaServerItemTest, ACameraFilterKeepsOnlyItsCameras)
{
    // The list has to be replaced before the login, because the item reads it while loading. The
    // server offers six cameras, and the filter's count of 2 covers both entries, 3 and 5.
    state_.cameras.clear();
    for (std::uint32_t number = 1; number <= 6; ++number)
        state_.cameras.push_back({0, "Cam " + std::to_string(number), "SN", number, 0, 0, 0, {}});
    const std::uint32_t filter[] = {3, 5};
    std::uint32_t server = AddAndLoad(2, filter);
    EXPECT_EQ(log_.Count("Camera.Append"), 2u);
    EXPECT_NE(CameraOf(server, 3), 0u);
    EXPECT_NE(CameraOf(server, 5), 0u);
    EXPECT_EQ(CameraOf(server, 4), 0u);
}

TEST_F(MediaServerItemTest, ARefusedServerIsTriedAgainEveryMinute)
{
    state_.knobs.refuseTcp = true;
    state_.knobs.refuseUdp = true;
    zsim_ = std::make_unique<zsim::ZSimServer>(state_);
    std::uint32_t server = inst_->GetServerManage()->AddServer(Login(), 2, 0);
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 7; }, 20000));
    log_.events.clear();
    // The minute runs from the failure. After 59 seconds nothing may have happened, and the wait
    // below then catches the next attempt, 1, and its refusal, 7.
    Advance(59000);
    EXPECT_EQ(log_.Count("StateChange"), 0u);
    ASSERT_TRUE(WaitFor([&] { return log_.Count("StateChange") >= 2 && ServerState(server) == 7; }, 20000));
    std::vector<std::uint32_t> states;
    for (const Event& event : log_.Named("StateChange"))
        states.push_back(event.state);
    EXPECT_EQ(states, (std::vector<std::uint32_t>{1, 7}));
}

TEST_F(MediaServerItemTest, AWrongPasswordGivesThreeAndAPasswordChangeRetriesSoon)
{
    state_.password = "other";
    std::uint32_t server = inst_->GetServerManage()->AddServer(Login(), 2, 0);
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 3; }));
    // Changed while the next attempt runs: that attempt fails, the one after follows 500 ms later.
    Advance(60000);
    // The change has to hit a running attempt; during the wait between attempts it would test a
    // different case.
    ASSERT_EQ(ServerState(server), 1u);
    EXPECT_TRUE(inst_->GetServerManage()->SetPassword(server, L"other"));
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 3; }, 5000));
    // Two seconds are far less than the usual minute, so only the shortened delay can bring the
    // login in time.
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 5; }, 2000));
}

TEST_F(MediaServerItemTest, AClosedConnectionGivesSixAndIsRetriedAfterFiveSeconds)
{
    std::uint32_t server = AddAndLoad();
    std::uint32_t camera = CameraOf(server, 1);
    zsim_->DropLinks();
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 6; }, 1000));
    EXPECT_FALSE(inst_->GetCameraManage()->IsCommandConnected(camera));
    // Losing the server's connection also shows on its cameras, which lose their command
    // connection and report state 2.
    EXPECT_EQ(inst_->GetCameraManage()->GetCameraState(camera), 2u);
    // Still short of five seconds, so the item must not have tried again yet.
    Advance(4800);
    EXPECT_EQ(ServerState(server), 6u);
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 5; }, 3000));
}

TEST_F(MediaServerItemTest, TheOptionReplyKeepsBitsSixAndSeven)
{
    state_.option = 0xC1;
    std::uint32_t server = AddAndLoad();
    ASSERT_TRUE(WaitFor([&] { return inst_->GetServerManage()->GetDSRecord2(server) != nullptr; }, 2000));
    const ServerMan::DServerLoginOption* option = inst_->GetServerManage()->GetDSRecord2(server);
    EXPECT_EQ(option->mask, 1u);
    // 0xC1 has bits 7, 6 and 0 set. Bit 0 is dropped, which leaves 0xC0.
    EXPECT_EQ(option->first, 0xC0u);
}

TEST_F(MediaServerItemTest, DestroyingTheInstanceRaisesEveryRemovalFirst)
{
    std::uint32_t server = AddAndLoad();
    (void)server;
    std::vector<std::string> seen;
    // Runs inside the destroy call, when inst_ is still set, so the managers can be asked during
    // each removal.
    log_.hook = [&](const Event& event) {
        // Every manager still answers while the removals arrive.
        EXPECT_NE(inst_->GetMediaManage(), nullptr);
        seen.push_back(event.name);
    };
    ServerMan::DestroyServerManInst(inst_);
    // The instance is gone, and the fixture's teardown must not find the old pointer.
    inst_ = nullptr;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Camera.Remove"), 3);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Group.Remove"), 2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Camera.PreRemove"), 3);
}

} // namespace
} // namespace rivozor::test

namespace rivozor::test {
namespace {

TEST_F(MediaServerItemTest, AProbedMediaServerChangesItsTypeOnce)
{
    // The type starts as 1, meaning not yet known, and becomes 2 once the server has answered as a
    // media server.
    std::uint32_t server = inst_->GetServerManage()->AddServerAuto(Login(), 0);
    EXPECT_EQ(inst_->GetServerManage()->GetServerType(server), 1u);
    ASSERT_TRUE(WaitFor([&] { return log_.Count("CameraList") == 1; }));
    EXPECT_EQ(log_.Count("TypeChange"), 1u);
    EXPECT_EQ(inst_->GetServerManage()->GetServerType(server), 2u);
    EXPECT_EQ(ServerState(server), 5u);
}

TEST_F(MediaServerItemTest, AProbeWithAWrongPasswordGivesThreeUntilTheNextTry)
{
    ServerMan::ServerLoginParam login = Login();
    login.password = L"wrong";
    std::uint32_t server = inst_->GetServerManage()->AddServer(login, 1, 0);
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 3; }));
    // The failed login settles nothing about the type, so it stays 1 and the next attempt probes
    // again.
    EXPECT_EQ(inst_->GetServerManage()->GetServerType(server), 1u);
    // The password changes while the item waits: the wait shortens to 500 ms.
    EXPECT_TRUE(inst_->GetServerManage()->SetPassword(server, L"secret"));
    // Three seconds would not be enough if the full minute still had to pass.
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 5; }, 3000));
}

} // namespace
} // namespace rivozor::test
