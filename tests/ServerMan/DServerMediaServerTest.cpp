/*
 * Runs the media-server items of a directory-server account against two simulators. A test puts
 * the device list and the routes into dstate_, adds the account with AddAndList, and then waits
 * for events in log_ or for a server state. The simulated directory server answers request 109
 * with routes110, and each usable route leads to zsim_, where Records(1) shows whether a log-in
 * arrived. Time is moved with Advance to just before a timer is due, and a WaitFor then carries
 * the test across it.
 */
#include "DServerFixture.h"

#include "IServerManTree.h"
#include "Server/ConnDServerParamHelper.h"
#include "Server/IServerItem.h"
#include "TLib/RivozorSettings.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace rivozor::test {
namespace {

// Media servers (devices) of a directory-server account: items under the account that connect
// through the route the directory server names for them (request 109, reply 110).
class DServerMediaServerTest : public DServerItemTest {
protected:
    // The settings file is written and named before the base fixture starts, so whatever that
    // creates already finds the key. The process id in the name keeps test processes running side
    // by side from overwriting each other's file.
    void SetUp() override
    {
        // The route's media-server password comes enciphered under the settings' key.
        path_ = ::testing::TempDir() + "dserver-ms-" + std::to_string(::getpid()) + ".ini";
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before its path is handed over.
        std::ofstream(path_) << "[Rivozor]\nDServerPasswordKey=" << dstate_.passwordKey << "\n";
        SetRivozorSettingsFile(path_);
        DServerItemTest::SetUp();
    }
    void TearDown() override
    {
        // The base fixture goes down first, while the settings file is still in place. Only then
        // is the path reset and the file removed.
        DServerItemTest::TearDown();
        SetRivozorSettingsFile("");
        std::remove(path_.c_str());
    }

    // A full 20-character device ID: only such a text names a device.
    static std::string DeviceText(int index) { return DeviceIdOf(index) + "00000"; }
    static dsim::Device Device(std::uint32_t id, const std::string& name, std::uint8_t online)
    {
        return {id, name, DeviceText(static_cast<int>(id)), online};
    }
    // The route of device `id` to the zsim of the fixture, with zsim's account.
    dsim::Route110 RouteTo(std::uint32_t id) const
    {
        dsim::Route110 route;
        route.id = id;
        route.block.address = LoopbackAddressValue(0);
        // Only this port slot is filled. The first test reads the same slot back from the item's
        // connect parameters.
        route.block.ports[2] = zsim_->Port();
        route.user = "admin";
        route.password = "secret";
        return route;
    }
    // The ids of every request 109, in order.
    std::vector<std::vector<std::uint32_t>> Asked() const
    {
        // The body holds a count at offset 8 and four-byte ids from offset 12. A request for
        // devices 7 and 9 has 2 at offset 8, 7 at 12 and 9 at 16, and gives {7, 9}.
        std::vector<std::vector<std::uint32_t>> asked;
        for (const auto& message : Received(109)) {
            std::vector<std::uint32_t> ids;
            for (std::uint32_t i = 0; i < Be32(message, 8); ++i)
                ids.push_back(Be32(message, 12 + 4 * i));
            asked.push_back(ids);
        }
        return asked;
    }
    // The media-server item of device `id`, 0 when there is none.
    std::uint32_t SubServer(std::uint32_t id) const
    {
        // The search goes through the logged SubLogin events, so it finds nothing once log_.events
        // has been cleared; tests fetch the id before that. An id in the log can outlive its item,
        // hence the null check.
        for (std::uint32_t server : log_.Ids("SubLogin")) {
            const ServerMan::IServerItem* item = inst_->GetServerItem(server);
            if (item != nullptr && item->GetSourceId() == static_cast<std::int32_t>(id))
                return server;
        }
        return 0;
    }
    // The item must exist, since the pointer is dereferenced unchecked.
    const ServerMan::IServerItem& Item(std::uint32_t server) { return *inst_->GetServerItem(server); }

    std::string path_;
};

// Follows one media server through its whole life: listed, routed, logged in, streaming and
// removed with its account.
TEST_F(DServerMediaServerTest, AMediaServerOfTheAccountConnectsThroughItsRouteAndLogsIn)
{
    AddCameras(1);
    dstate_.devices = {Device(7, "Recorder", 1)};
    // Two decoys stand ahead of the real route, one with id 0 and one for a device that is not
    // listed. The item must therefore pick its route by id and not by position.
    dsim::Route110 noId = RouteTo(0);
    dsim::Route110 unknown = RouteTo(99);
    dstate_.routes110 = {noId, unknown, RouteTo(7)};
    std::uint32_t top = AddAndList(0);
    ASSERT_TRUE(WaitFor([&] { return log_.Count("SubLogin") == 1; }));
    std::uint32_t server = SubServer(7);
    ASSERT_NE(server, 0u);
    EXPECT_EQ(inst_->GetServerManTree()->GetParentServer(server), top);
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 5; }, 20000));
    // Camera 3 is the last of zsim's three, so waiting for it lets the look-ups of camera 1 below
    // succeed.
    ASSERT_TRUE(WaitFor([&] { return CameraOf(server, 3) != 0; }, 5000));

    // One request naming only device 7: the decoy id 99 was never asked for.
    EXPECT_EQ(Asked(), (std::vector<std::vector<std::uint32_t>>{{7}}));
    EXPECT_FALSE(Records(1).empty()); // zsim saw the routed log-in
    const ServerMan::IServerItem& item = Item(server);
    EXPECT_EQ(item.GetType(), 2u);
    EXPECT_EQ(item.GetName(), L"Recorder");
    const std::string text = DeviceText(7);
    EXPECT_EQ(item.GetAltName(), std::wstring(text.begin(), text.end()));
    EXPECT_EQ(item.GetConnectMode(), 2u);
    EXPECT_EQ(item.GetLoginParam(), nullptr);
    // Both bits of the mask, 4 and 8, must be set; one alone would give 4 or 8.
    EXPECT_EQ((item.GetFlags() & 12), 12u);
    ASSERT_NE(item.GetDServerParam(), nullptr);
    const std::string host = LoopbackAddress(0);
    EXPECT_EQ(std::wstring(item.GetDServerParam()->a.address), std::wstring(host.begin(), host.end()));
    EXPECT_EQ(item.GetDServerParam()->a.ports[2], zsim_->Port());
    EXPECT_GE(log_.Count("Reparam"), 1u);
    EXPECT_EQ(inst_->GetCameraManage()->GetCameraName(CameraOf(server, 1)), L"Gate");
    EXPECT_FALSE(inst_->GetServerItem(server)->SetPassword(L"x"));

    // Live frames of one of its cameras come over the routed connection.
    std::uint32_t camera = CameraOf(server, 1);
    auto* media = inst_->GetMediaManage();
    ASSERT_TRUE(media->OpenMedia(camera, 17));
    ASSERT_TRUE(media->GetRealTime()->OpenRealTimeStream(camera, 0));
    ASSERT_TRUE(WaitFor([&] { return log_.frames.size() >= 3; }, 20000));
    // The frame carries the number given to CameraOf, not the id that CameraOf returned.
    EXPECT_EQ(log_.frames.front().camera, 1u);

    // Removing the account takes the media server and its cameras with it.
    log_.events.clear();
    ASSERT_TRUE(inst_->GetServerManage()->RemoveServer(top));
    EXPECT_EQ(log_.Ids("SubPreLogout"), (std::vector<std::uint32_t>{server}));
    EXPECT_EQ(log_.Ids("SubLogout"), (std::vector<std::uint32_t>{server}));
    EXPECT_EQ(log_.Count("Camera.Remove"), 4u); // the account's camera and zsim's three
    EXPECT_EQ(inst_->GetServerItem(server), nullptr);
}

TEST_F(DServerMediaServerTest, WithFlagBitTwoTheAccountMakesNoMediaServerItems)
{
    dstate_.devices = {Device(7, "Recorder", 1)};
    dstate_.routes110 = {RouteTo(7)};
    AddAndList(4);
    // The checks below are for things that must not happen and would pass at once on an account
    // that has done nothing. Waiting for request 112 first proves that the account has got to
    // work.
    ASSERT_TRUE(WaitFor([&] { return Received(112).size() == 1; }));
    Advance(3000);
    EXPECT_EQ(log_.Count("SubLogin"), 0u);
    EXPECT_TRUE(Received(109).empty());
    EXPECT_TRUE(Records(1).empty());
}

TEST_F(DServerMediaServerTest, AnOffLineDeviceShowsStateNineUntilItComesOnLine)
{
    dstate_.devices = {Device(7, "Recorder", 0)};
    dstate_.routes110 = {RouteTo(7)};
    std::uint32_t top = AddAndList(0);
    ASSERT_TRUE(WaitFor([&] { return log_.Count("SubLogin") == 1; }));
    std::uint32_t server = SubServer(7);
    EXPECT_EQ(ServerState(server), 9u);
    // This is longer than the one-minute repeat, so an item that asked despite being off line
    // would have shown up in the log.
    Advance(70000);
    EXPECT_TRUE(Received(109).empty());
    EXPECT_EQ(ServerState(server), 9u);

    dstate_.devices[0].online = 1;
    // The changed online mark reaches the item only with a new device list, which the reconnect
    // brings.
    ASSERT_TRUE(inst_->GetServerManage()->Reconnect(top));
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 5; }, 20000));
    EXPECT_EQ(Asked(), (std::vector<std::vector<std::uint32_t>>{{7}}));
}

TEST_F(DServerMediaServerTest, WithoutARouteTheItemAsksAgainEveryMinute)
{
    dstate_.devices = {Device(7, "Recorder", 1)};
    // Records without an id or for a device the account never asked about connect nothing.
    dstate_.routes110 = {RouteTo(0), RouteTo(99)};
    AddAndList(0);
    ASSERT_TRUE(WaitFor([&] { return Received(109).size() == 1; }));
    std::uint32_t server = SubServer(7);
    // 55 of the 60 seconds pass without a second request; the WaitFor below has up to 10 more,
    // enough to cross the minute.
    Advance(55000);
    EXPECT_EQ(Received(109).size(), 1u);
    EXPECT_EQ(ServerState(server), 1u);
    EXPECT_EQ(Item(server).GetDServerParam(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return Received(109).size() == 2; }, 10000));
    EXPECT_EQ(Asked().back(), (std::vector<std::uint32_t>{7}));

    // Two answers with only the decoy routes have come by now, and neither led to a log-in at
    // zsim.
    EXPECT_TRUE(Records(1).empty());
    dstate_.routes110.push_back(RouteTo(7));
    Advance(55000);
    // The new route is not pushed to the item. It stays in state 1 until its next request fetches
    // the route.
    EXPECT_EQ(ServerState(server), 1u);
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 5; }, 10000));
    // Two requests brought no usable route and the third brought the one that connected.
    EXPECT_EQ(Received(109).size(), 3u);
}

TEST_F(DServerMediaServerTest, AFailedRoutedLogInClearsTheConnectParametersAndAsksAgainAfterAMinute)
{
    dstate_.devices = {Device(7, "Recorder", 1)};
    dstate_.routes110 = {RouteTo(7)};
    dstate_.routes110[0].password = "wrong";
    AddAndList(0);
    ASSERT_TRUE(WaitFor([&] { return log_.Count("SubLogin") == 1; }));
    std::uint32_t server = SubServer(7);
    // By the second Reparam event the parameters taken from the route have been cleared again,
    // which the null check below confirms.
    ASSERT_TRUE(WaitFor([&] { return log_.Count("Reparam") == 2; }, 20000));
    // The route's log-in is part of making the connection: its refusal is no connection.
    EXPECT_EQ(ServerState(server), 7u);
    EXPECT_EQ(Item(server).GetDServerParam(), nullptr);
    EXPECT_EQ(Received(109).size(), 1u);

    // The route is corrected at the directory server only, so the item can learn the right
    // password just by asking again.
    dstate_.routes110[0].password = "secret";
    Advance(50000);
    EXPECT_EQ(Received(109).size(), 1u);
    // 50 + 9 = 59 seconds, which leaves the end of the minute to the WaitFor that follows.
    Advance(9000);
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 5; }, 10000));
    EXPECT_EQ(Received(109).size(), 2u);
}

TEST_F(DServerMediaServerTest, AClosedHelperSessionAsksForTheRoutesAgainAfterFiveSeconds)
{
    // No route is set, so device 7 stays asked for but unanswered when the links drop.
    dstate_.devices = {Device(7, "Recorder", 1)};
    AddAndList(0);
    ASSERT_TRUE(WaitFor([&] { return Received(109).size() == 1; }));
    Advance(2000);
    // The requested device goes back to waiting with the session, well before its minute.
    dsim_->DropLinks();
    // Four seconds is still inside the five-second pause, so the count must not have changed.
    Advance(4000);
    EXPECT_EQ(Received(109).size(), 1u);
    // Even with the full wait, about 2 + 4 + 5 = 11 seconds have passed since the first request.
    // The one-minute repeat cannot be the cause of the second.
    ASSERT_TRUE(WaitFor([&] { return Received(109).size() == 2; }, 5000));
    EXPECT_EQ(Asked().back(), (std::vector<std::uint32_t>{7}));
}

TEST_F(DServerMediaServerTest, ADeviceGoingOffLineIsForgottenByTheHelper)
{
    // Device 9 never gets a route: it keeps asking, and every answer carries device 7's route.
    dstate_.devices = {Device(7, "Recorder", 1), Device(9, "Spare", 1)};
    std::uint32_t top = AddAndList(0);
    ASSERT_TRUE(WaitFor([&] { return Received(109).size() == 1; }));
    // Both waiting devices share a single request.
    EXPECT_EQ(Asked(), (std::vector<std::vector<std::uint32_t>>{{7, 9}}));
    Advance(3000);

    // Device 7 asks again at once when the account reconnects, then the list says it is off line.
    dstate_.devices[0].online = 0;
    ASSERT_TRUE(inst_->GetServerManage()->Reconnect(top));
    std::uint32_t server = SubServer(7);
    ASSERT_TRUE(WaitFor([&] { return ServerState(server) == 9; }, 20000));
    // The route for device 7 is offered only once that device is off line, so it can arrive only
    // in an answer to device 9's request.
    dstate_.routes110 = {RouteTo(7)};
    // The reconnect adds requests of its own, so the test compares with the count at this point
    // and not with a fixed number.
    const std::size_t asked = Received(109).size();
    Advance(55000);
    ASSERT_TRUE(WaitFor([&] { return Received(109).size() > asked; }, 10000));
    // Gives a log-in wrongly started by that answer time to reach zsim before the checks.
    Advance(3000);
    EXPECT_EQ(Asked().back(), (std::vector<std::uint32_t>{9}));
    EXPECT_EQ(Item(server).GetDServerParam(), nullptr);
    EXPECT_TRUE(Records(1).empty());
    EXPECT_EQ(ServerState(server), 9u);
}

TEST_F(DServerMediaServerTest, MediaServersAreSortedAndGoWithTheirListEntries)
{
    // The list names Zeta first, so list order and name order differ. Both devices are off line,
    // which keeps routes and log-ins out of this test.
    dstate_.devices = {Device(8, "Zeta", 0), Device(7, "Alpha", 0)};
    std::uint32_t top = AddAndList(0);
    ASSERT_TRUE(WaitFor([&] { return log_.Count("SubLogin") == 2; }));
    std::uint32_t alpha = SubServer(7);
    std::uint32_t zeta = SubServer(8);
    EXPECT_EQ(inst_->GetServerManTree()->GetFirstChildServer(top), alpha);
    EXPECT_EQ(inst_->GetServerManTree()->GetNextServer(alpha), zeta);
    // Alpha comes second in the list and is moved ahead of Zeta; Zeta itself needs no move.
    EXPECT_EQ(log_.Ids("SubMove"), (std::vector<std::uint32_t>{alpha}));
    Advance(3000);

    // Zeta is gone from the next list, and Alpha is renamed.
    dstate_.devices.erase(dstate_.devices.begin());
    // Index 0 was Zeta until the erase above and is now device 7.
    dstate_.devices[0].name = "Beta";
    log_.events.clear();
    ASSERT_TRUE(inst_->GetServerManage()->Reconnect(top));
    ASSERT_TRUE(WaitFor([&] { return log_.Count("SubLogout") == 1; }, 20000));
    EXPECT_EQ(log_.Ids("SubPreLogout"), (std::vector<std::uint32_t>{zeta}));
    EXPECT_EQ(log_.Ids("SubLogout"), (std::vector<std::uint32_t>{zeta}));
    // The item keeps its id through the rename: an entry is matched to its item by device id, not
    // by name.
    EXPECT_EQ(log_.Ids("Rename"), (std::vector<std::uint32_t>{alpha}));
    EXPECT_EQ(inst_->GetServerItem(alpha)->GetName(), L"Beta");

    log_.events.clear();
    ASSERT_TRUE(inst_->GetServerItem(top)->ClearChildren());
    EXPECT_EQ(log_.Ids("SubLogout"), (std::vector<std::uint32_t>{alpha}));
    EXPECT_EQ(log_.Count("CameraList"), 0u);
}

} // namespace
} // namespace rivozor::test
