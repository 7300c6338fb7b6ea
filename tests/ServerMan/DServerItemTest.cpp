#include "DServerFixture.h"

#include "Camera/ICameraItem.h"
#include "Server/DServerItemHelper.h"
#include "Server/IServerItem.h"
#include "ServerConn/DSListRequests.h"

#include <map>
#include <string>

namespace rivozor::test {
namespace {

TEST_F(DServerItemTest, AccountLogsInAndBuildsItsCamerasGroupsAndPlacement)
{
    AddCameras(3);
    dstate_.list100 = {{20, 10, "Hall", 2}, {10, 0, "Site", 1}}; // child listed before its parent
    dstate_.list102 = {{NumberOf(1), 10}, {NumberOf(2), 20}, {NumberOf(2), 10}};
    std::uint32_t server = AddAndList();
    ASSERT_TRUE(WaitFor([&] { return log_.Count("Group.Append") == 2 && log_.Count("Camera.Move") >= 2; }));
    Advance(1000);

    EXPECT_EQ(States(server), (std::vector<std::uint32_t>{1, 5}));
    EXPECT_EQ(inst_->GetServerManage()->GetServerType(server), 4u);
    EXPECT_EQ(log_.Count("Camera.Append"), 3u);
    EXPECT_EQ(log_.Count("CameraList"), 1u);
    EXPECT_EQ(log_.Count("SubLogin"), 0u);
    auto* cameras = inst_->GetCameraManage();
    auto* groups = inst_->GetGroupManage();
    std::uint32_t site = GroupNamed(L"Site");
    std::uint32_t hall = GroupNamed(L"Hall");
    ASSERT_NE(site, 0u);
    ASSERT_NE(hall, 0u);
    EXPECT_EQ(groups->GetParentGroup(hall), site);
    EXPECT_EQ(cameras->GetCameraName(Camera(server, 1)), L"Cam 1");
    EXPECT_EQ(cameras->GetCameraSerial(Camera(server, 1)), L"DSCAM000000010X");
    EXPECT_EQ(cameras->GetCameraGroup(Camera(server, 1)), site);
    // Camera 2 is linked twice: its first link counts.
    EXPECT_EQ(cameras->GetCameraGroup(Camera(server, 2)), hall);
    // Camera 3 has no link: it stays directly under the server.
    EXPECT_EQ(cameras->GetCameraGroup(Camera(server, 3)), 0u);
    // The camera list came before the groups, groups and links after it, devices too.
    std::vector<std::uint8_t> order;
    for (const auto& message : dstate_.received) {
        if (message[1] == 66 || message[1] == 99 || message[1] == 101 || message[1] == 112)
            order.push_back(message[1]);
    }
    EXPECT_EQ(order, (std::vector<std::uint8_t>{66, 99, 101, 112}));
    // One status query for the three cameras.
    EXPECT_EQ(StatusQueryCounts(3), (std::vector<std::uint32_t>{3}));
}

// Whatever the directory server puts in a camera entry's first field, the camera is known by its
// device ID's number: the routes and the status replies name only the device ID.
TEST_F(DServerItemTest, CamerasRoutesAndStatusesMeetUnderTheDeviceIdsNumber)
{
    const std::string id = "ABCDEFGHIJKLMNOPQRST";
    const std::uint32_t number = 960802943u; // of `id`: base-36 digits 15, 32, 1, 12, 10, 23
    dstate_.list67 = {{"Wide", id, 0xFFFFFFFFu}, {"Zero 2", DeviceIdOf(2), 0u}, {"Zero 3", DeviceIdOf(3), 0u}};
    dstate_.flags88[id] = 1; // bit 0: the first flag
    std::uint32_t server = AddAndList();
    EXPECT_EQ(log_.Count("Camera.Append"), 3u);
    EXPECT_EQ(StatusQueryCounts(3), (std::vector<std::uint32_t>{3}));
    const std::uint32_t camera = CameraOf(server, number);
    ASSERT_NE(camera, 0u);
    EXPECT_EQ(CameraOf(server, 0xFFFFFFFFu), 0u);
    EXPECT_NE(Camera(server, 2), 0u);
    auto* cameras = inst_->GetCameraManage();
    EXPECT_EQ(cameras->GetCameraName(camera), L"Wide");
    ASSERT_TRUE(WaitFor([&] { return cameras->GetDSExInfo(camera) == 1u; }));

    dsim::Route route;
    route.block.address = 0x7F000001;
    route.cameras = {{id, "Wide"}};
    dstate_.routes = {route};
    ASSERT_TRUE(inst_->GetMediaManage()->OpenMedia(camera, 6));
    ASSERT_TRUE(WaitFor([&] { return cameras->GetCameraState(camera) == 4; }));
}

TEST_F(DServerItemTest, LogInFailuresGiveTheirStates)
{
    struct Case {
        std::wstring user;
        std::wstring password;
        std::uint32_t state;
    };
    for (const Case& c : {Case{L"nobody", L"pw", 2}, Case{L"acct", L"wrong", 3}}) {
        log_.events.clear();
        std::uint32_t server = Add(4, c.password, c.user);
        ASSERT_TRUE(WaitFor([&] { return ServerState(server) == c.state; })) << c.state;
        EXPECT_EQ(States(server).front(), 1u);
        inst_->GetServerManage()->RemoveServer(server);
    }
}

TEST_F(DServerItemTest, VerificationIsAskedOfTheApplication)
{
    AddCameras(1);
    dstate_.verification = true;
    dstate_.verifyValue = 77;
    dstate_.verifyText = "code";
    std::uint32_t server = Add();
    ASSERT_TRUE(WaitFor([&] { return log_.Count("NeedSMSCheck") == 1; }));
    EXPECT_EQ(ServerState(server), 1u);
    ASSERT_TRUE(inst_->GetServerManage()->AnswerSMSCheck(server, 1));
    ASSERT_TRUE(WaitFor([&] { return log_.Count("CameraList") == 1; }));
    EXPECT_EQ(ServerState(server), 5u);

    std::uint32_t refused = Add();
    ASSERT_TRUE(WaitFor([&] { return log_.Count("NeedSMSCheck") == 2; }));
    ASSERT_TRUE(inst_->GetServerManage()->AnswerSMSCheck(refused, 0));
    ASSERT_TRUE(WaitFor([&] { return ServerState(refused) == 8; }));
}

TEST_F(DServerItemTest, HeaderValueOneAsksOnlyForCameras)
{
    AddCameras(2);
    dstate_.headerMark = 1;
    dstate_.list100 = {{10, 0, "Site", 1}};
    AddAndList();
    Advance(1500);
    EXPECT_EQ(Received(66).size(), 1u);
    EXPECT_EQ(Received(99).size(), 0u);
    EXPECT_EQ(Received(112).size(), 0u);
    EXPECT_EQ(log_.Count("Group.Append"), 0u);
    EXPECT_EQ(log_.Count("Camera.Append"), 2u);
}

TEST_F(DServerItemTest, StatusQueriesGoOutInBatchesOfTen)
{
    AddCameras(23);
    AddAndList();
    EXPECT_EQ(StatusQueryCounts(23), (std::vector<std::uint32_t>{10, 10, 3}));
}

TEST_F(DServerItemTest, PagesOutOfOrderAreIgnoredAndTheListIsAskedAgainAfterAMinute)
{
    AddCameras(4);
    dstate_.pageSize = 2;
    dstate_.pageStartSkew = 1; // no page continues the list
    std::uint32_t server = Add();
    ASSERT_TRUE(WaitFor([&] { return Received(66).size() == 1; }));
    Advance(59000);
    EXPECT_EQ(Received(66).size(), 1u);
    EXPECT_EQ(log_.Count("CameraList"), 0u);
    dstate_.pageStartSkew = 0;
    ASSERT_TRUE(WaitFor([&] { return log_.Count("CameraList") == 1; }, 3000));
    EXPECT_EQ(Received(66).size(), 2u);
    EXPECT_EQ(log_.Count("Camera.Append"), 4u);
    EXPECT_EQ(ServerState(server), 5u);
}

TEST_F(DServerItemTest, ATimedOutGroupListIsAppliedAsFarAsItArrived)
{
    AddCameras(1);
    dstate_.list100 = {{10, 0, "Site", 1}, {11, 0, "Yard", 2}};
    dstate_.list102 = {{NumberOf(1), 10}};
    dstate_.pageSize = 1;
    // Once the cameras are in, the lists announce more entries than they send: they never complete.
    log_.hook = [&](const Event& event) {
        if (event.name == "CameraList")
            dstate_.totalSkew = 5;
    };
    std::uint32_t server = AddAndList();
    Advance(30000);
    EXPECT_EQ(log_.Count("Group.Append"), 0u);
    Advance(31000);
    ASSERT_TRUE(WaitFor([&] { return log_.Count("Group.Append") == 2; }, 2000));
    EXPECT_EQ(inst_->GetCameraManage()->GetCameraGroup(Camera(server, 1)), GroupNamed(L"Site"));
}

TEST_F(DServerItemTest, ASecondListMovesAndRemovesAndClearChildrenRemovesEverything)
{
    AddCameras(3);
    dstate_.list67.push_back(dstate_.list67.front()); // a repeated number: one camera
    dstate_.list100 = {{10, 0, "Site", 1}, {20, 10, "Hall", 2}, {30, 99, "Orphan", 3}};
    dstate_.list102 = {{NumberOf(1), 20}, {NumberOf(2), 20}};
    std::uint32_t server = AddAndList(4 | 8);
    ASSERT_TRUE(WaitFor([&] { return log_.Count("Group.Append") == 2; }));
    Advance(1000);
    EXPECT_EQ(log_.Count("Camera.Append"), 3u);
    EXPECT_EQ(GroupNamed(L"Orphan"), 0u);
    std::uint32_t hall = GroupNamed(L"Hall");
    EXPECT_EQ(inst_->GetCameraManage()->GetCameraGroup(Camera(server, 1)), hall);

    // The hall and camera 3 are gone from the next lists: the hall's cameras move out first.
    dstate_.list67.erase(dstate_.list67.begin() + 2, dstate_.list67.end());
    dstate_.list100 = {{10, 0, "Site", 1}};
    dstate_.list102.clear();
    log_.events.clear();
    log_.hook = [&](const Event& event) {
        if (event.name == "Group.PreRemove") {
            EXPECT_EQ(inst_->GetCameraManage()->GetCameraGroup(Camera(server, 1)), 0u);
        }
    };
    ASSERT_TRUE(inst_->GetServerManage()->Reconnect(server));
    ASSERT_TRUE(WaitFor([&] { return log_.Count("Group.Remove") == 1; }, 20000));
    log_.hook = nullptr;
    EXPECT_EQ(log_.Ids("Group.Remove"), (std::vector<std::uint32_t>{hall}));
    EXPECT_EQ(log_.Count("Camera.Remove"), 1u);
    EXPECT_EQ(log_.Count("CameraList"), 0u);

    log_.events.clear();
    ASSERT_TRUE(inst_->GetServerItem(server)->ClearChildren());
    EXPECT_EQ(log_.Count("Camera.PreRemove"), 2u);
    EXPECT_EQ(log_.Count("Camera.Remove"), 2u);
    EXPECT_EQ(log_.Count("Group.PreRemove"), 1u);
    EXPECT_EQ(log_.Count("Group.Remove"), 1u);
    EXPECT_EQ(log_.Count("CameraList"), 0u);
}

TEST_F(DServerItemTest, RemovingTheServerRemovesItsChildrenWithoutCameraList)
{
    AddCameras(2);
    dstate_.list100 = {{10, 0, "Site", 1}};
    std::uint32_t server = AddAndList();
    ASSERT_TRUE(WaitFor([&] { return log_.Count("Group.Append") == 1; }));
    log_.events.clear();
    ASSERT_TRUE(inst_->GetServerManage()->RemoveServer(server));
    EXPECT_EQ(log_.Count("Camera.Remove"), 2u);
    EXPECT_EQ(log_.Count("Group.Remove"), 1u);
    EXPECT_EQ(log_.Count("CameraList"), 0u);
}

// The helper's requests as the directory server saw them: (type, count) per request 32, and
// whether each 32 followed an 87 with the same count.
std::vector<std::pair<std::uint32_t, std::uint32_t>> RouteRequests(const dsim::State& state, bool& paired)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> requests;
    paired = true;
    const std::vector<std::uint8_t>* previous = nullptr;
    for (const auto& message : state.received) {
        if (message[1] == 32) {
            std::uint32_t count = Be32(message, 13);
            requests.emplace_back(ServerConn::DSKindFromWire(message[12]), count);
            paired = paired && previous != nullptr && (*previous)[1] == 87 && Be32(*previous, 8) == count;
        }
        previous = &message;
    }
    return requests;
}

TEST_F(DServerItemTest, HelperBatchesPendingCamerasByKind)
{
    AddCameras(152);
    std::uint32_t server = AddAndList();
    Advance(1000);
    dstate_.received.clear();
    auto* media = inst_->GetMediaManage();
    for (int i = 1; i <= 150; ++i)
        ASSERT_TRUE(media->OpenMedia(Camera(server, i), 5));
    ASSERT_TRUE(media->OpenMedia(Camera(server, 151), 2));
    ASSERT_TRUE(media->OpenMedia(Camera(server, 152), 16));
    bool five = WaitFor([&] { return Received(32).size() == 5; });
    ASSERT_TRUE(five) << Received(32).size() << " " << Received(87).size();
    bool paired = false;
    auto requests = RouteRequests(dstate_, paired);
    EXPECT_TRUE(paired);
    EXPECT_EQ(requests, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 1}, {2, 64}, {2, 64}, {2, 22}, {0, 1}}));
}

TEST_F(DServerItemTest, HelperRepliesSetCameraStates)
{
    AddCameras(3);
    std::uint32_t server = AddAndList();
    Advance(1000);
    // A route of type 2 serves kinds 2, 5 and 6, not 8: no media connection can be made from it
    // here, so the camera it serves waits again with state 4.
    dsim::Route route;
    route.block.address = 0x7F000001;
    route.cameras = {{DeviceIdOf(1), "Cam 1"}, {DeviceIdOf(2), "Cam 2"}};
    dstate_.routes = {route};
    auto* media = inst_->GetMediaManage();
    auto* cameras = inst_->GetCameraManage();
    ASSERT_TRUE(media->OpenMedia(Camera(server, 1), 6));
    ASSERT_TRUE(WaitFor([&] { return cameras->GetCameraState(Camera(server, 1)) == 4; }));

    // Camera 2 was not requested: the route naming it changes nothing.
    EXPECT_EQ(cameras->GetCameraState(Camera(server, 2)), 0u);

    // A refusal of the directory server: status 115 (29 on the wire) is camera state 7.
    dstate_.routes.clear();
    ASSERT_TRUE(media->OpenMedia(Camera(server, 3), 16));
    ASSERT_TRUE(WaitFor([&] { return Received(32).size() >= 2; }));
    Advance(200);
    dsim_->Broadcast(dsim_->sim().StatusPacket(ServerConn::DSKindToWire(0), {{DeviceIdOf(3), 29}}));
    ASSERT_TRUE(WaitFor([&] { return cameras->GetCameraState(Camera(server, 3)) == 7; })) << cameras->GetCameraState(Camera(server, 3)) << " links " << dsim_->Links();
}

TEST(DServerRouteTypes, KindsAskAndAreServedByTheirTypes)
{
    struct Case {
        std::uint32_t kind;
        std::uint32_t type;         // asked with
        std::vector<std::uint32_t> served; // route types that serve it
    };
    const Case cases[] = {
        {2, 1, {1, 2, 3, 5}}, {4, 3, {3, 5}}, {5, 2, {2}}, {6, 2, {2}}, {8, 5, {3, 5}}, {16, 0, {0}}, {17, 0, {0}},
        {9, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServerMan::RouteTypeOfKind(c.kind), c.type) << c.kind;
        std::vector<std::uint32_t> served;
        for (std::uint32_t type = 0; type <= 6; ++type) {
            if (ServerMan::RouteTypeAccepts(type, c.kind))
                served.push_back(type);
        }
        EXPECT_EQ(served, c.served) << c.kind;
    }
}

} // namespace
} // namespace rivozor::test

namespace rivozor::test {
namespace {

class DServerRoutedMediaTest : public DServerItemTest {
protected:
    // zsim serves camera 1 of the account; the directory server routes it there.
    void RouteToZsim()
    {
        AddCameras(2);
        state_.cameras = {{0, "Cam 1", DeviceIdOf(1), NumberOf(1)}};
        dsim::Route route;
        route.block.address = LoopbackAddressValue(0);
        route.block.ports[2] = zsim_->Port(); // TCP and UDP port 1
        route.block.user = "admin";
        route.block.password = "secret";
        route.cameras = {{DeviceIdOf(1), "Cam 1"}};
        dstate_.routes = {route};
    }
};

TEST_F(DServerRoutedMediaTest, LiveFramesComeThroughARoutedConnection)
{
    RouteToZsim();
    std::uint32_t server = AddAndList(0);
    std::uint32_t camera = Camera(server, 1);
    auto* media = inst_->GetMediaManage();
    ASSERT_TRUE(media->OpenMedia(camera, 17));
    ASSERT_TRUE(media->GetRealTime()->OpenRealTimeStream(camera, 0));
    ASSERT_TRUE(WaitFor([&] { return log_.frames.size() >= 3; }, 20000));
    EXPECT_EQ(log_.frames.front().camera, NumberOf(1));
    EXPECT_TRUE(inst_->GetCameraManage()->IsCommandConnected(camera));
    EXPECT_EQ(log_.Count("Camera.ConnServerParam"), 1u);
    // The media server was reached through the route: its log-in came with connection kind 1.
    ASSERT_FALSE(Records(1).empty());

    // Releasing the last camera frees the connection.
    ASSERT_TRUE(media->CloseMedia(camera));
    ASSERT_TRUE(inst_->GetCameraItem(camera)->ReleaseMedia());
    Advance(100);
    EXPECT_EQ(log_.Count("Camera.ConnServerParam"), 2u);
}

TEST_F(DServerRoutedMediaTest, LiveFramesComeOverConnectionsTheMediaServerOpened)
{
    // The route names no port of the media server, which is behind a router: the client can
    // only wait for zsim to come to its media listener, on the port it announced to the
    // directory server, with a pair of TCP connections greeting for camera 1 (the command
    // connection and the spare that carries the camera's media).
    RouteToZsim();
    dstate_.routes[0].block.ports = {};
    std::uint32_t server = AddAndList(0);
    std::uint32_t camera = Camera(server, 1);
    // The directory server sees the client at an address the client announced as its own, so
    // no router lies between them: the route can take incoming TCP connections.
    ASSERT_GE(dstate_.confirmBody.size(), 8u);
    if (Be32({0, 0, dstate_.confirmBody[6], dstate_.confirmBody[7]}, 0) == 0)
        GTEST_SKIP() << "this machine has no address besides loopback to announce";
    dstate_.reportedAddress = Be32(dstate_.confirmBody, 8);
    auto* media = inst_->GetMediaManage();
    ASSERT_TRUE(media->OpenMedia(camera, 17));
    // The helper's own session logged in and announced its own listener.
    ASSERT_TRUE(WaitFor([&] { return !Received(32).empty(); }));
    const auto listenerTcpPort = static_cast<std::uint16_t>(dstate_.confirmBody[0] << 8 | dstate_.confirmBody[1]);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(zsim_->Dial({false, LoopbackAddressValue(0), listenerTcpPort, 1, NumberOf(1)}));
    ASSERT_TRUE(media->GetRealTime()->OpenRealTimeStream(camera, 0));
    ASSERT_TRUE(WaitFor([&] { return log_.frames.size() >= 3; }, 20000));
    EXPECT_EQ(log_.frames.front().camera, NumberOf(1));
    // The client opened nothing towards zsim: both connections are the ones zsim dialled.
    const auto links = zsim_->Links();
    EXPECT_EQ(links.size(), 2u);
    for (const auto& link : links)
        EXPECT_TRUE(link.dialled);
}

TEST_F(DServerRoutedMediaTest, ARouteThatClosesSendsItsCamerasBackAndRetriesAfterFiveSeconds)
{
    RouteToZsim();
    std::uint32_t server = AddAndList(0);
    std::uint32_t camera = Camera(server, 1);
    auto* media = inst_->GetMediaManage();
    ASSERT_TRUE(media->OpenMedia(camera, 17));
    ASSERT_TRUE(WaitFor([&] { return inst_->GetCameraManage()->IsCommandConnected(camera); }, 20000));
    const std::size_t requests = Received(32).size();
    zsim_->DropLinks();
    ASSERT_TRUE(WaitFor([&] { return inst_->GetCameraManage()->GetCameraState(camera) == 2; }));
    Advance(4000);
    EXPECT_EQ(Received(32).size(), requests);
    ASSERT_TRUE(WaitFor([&] { return Received(32).size() > requests; }, 3000));
}

TEST_F(DServerRoutedMediaTest, ARouteWhoseLogInFailsIsAskedAgainOnlyAfterAMinute)
{
    RouteToZsim();
    dstate_.routes[0].block.password = "wrong";
    std::uint32_t server = AddAndList(0);
    std::uint32_t camera = Camera(server, 1);
    ASSERT_TRUE(inst_->GetMediaManage()->OpenMedia(camera, 17));
    ASSERT_TRUE(WaitFor([&] { return !Records(1).empty(); }, 20000));
    const std::size_t requests = Received(32).size();
    // Well past the race's own window and the five seconds of a closed route.
    Advance(30000);
    EXPECT_EQ(Received(32).size(), requests);
    EXPECT_FALSE(inst_->GetCameraManage()->IsCommandConnected(camera));
    ASSERT_TRUE(WaitFor([&] { return Received(32).size() > requests; }, 60000));
}

TEST_F(DServerRoutedMediaTest, AClosedRouteShortensTheMinuteOfAFailedOne)
{
    // Two routes to the same zsim: camera 1's with a wrong password, camera 2's with the right one.
    RouteToZsim();
    state_.cameras.push_back({1, "Cam 2", DeviceIdOf(2), NumberOf(2)});
    dsim::Route failing = dstate_.routes[0];
    failing.block.password = "wrong";
    dstate_.routes[0].cameras = {{DeviceIdOf(2), "Cam 2"}};
    dstate_.routes.push_back(failing);
    std::uint32_t server = AddAndList(0);
    auto* media = inst_->GetMediaManage();
    ASSERT_TRUE(media->OpenMedia(Camera(server, 1), 17));
    ASSERT_TRUE(media->OpenMedia(Camera(server, 2), 17));
    ASSERT_TRUE(WaitFor([&] { return inst_->GetCameraManage()->IsCommandConnected(Camera(server, 2)); }, 20000));
    // Camera 1's route has failed by now and waits its minute.
    Advance(20000);
    const std::size_t requests = Received(32).size();
    EXPECT_FALSE(inst_->GetCameraManage()->IsCommandConnected(Camera(server, 1)));
    zsim_->DropLinks();
    ASSERT_TRUE(WaitFor([&] { return inst_->GetCameraManage()->GetCameraState(Camera(server, 2)) == 2; }));
    ASSERT_TRUE(WaitFor([&] { return Received(32).size() > requests; }, 7000));
}

} // namespace
} // namespace rivozor::test
