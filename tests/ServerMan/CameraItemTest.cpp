/*
 * Exercises camera items and the managers around them against a simulated server. The server
 * answers from the shared state, which a test edits before loading or reloading, and it records
 * the commands it receives; the client's events are collected in a log. Some tests go through the
 * whole exchange and must wait for it, while others hand a reply straight to the camera object and
 * can check the result at once. The list tests load a server, change its groups or cameras and
 * reconnect to see what is moved or removed.
 */
#include "ZsimFixture.h"

#include "Camera/CameraItem.h"
#include "Media/TimeConversion.h"

#include <algorithm>

namespace rivozor::test {
namespace {

using ServerMan::CCameraItem;

// Records what a preset callback delivers. The numbers are copied during the call and appended
// without clearing, so a second callback would show up as extra entries.
struct PresetEvents : ServerMan::IOnlineCmdManageSink {
    std::uint32_t maximum = 0;
    std::vector<std::uint32_t> kept;
    void GetPreset(std::uint32_t, std::uint32_t max, std::uint32_t count, const ServerMan::PresetInfoRecord* list) override
    {
        maximum = max;
        for (std::uint32_t i = 0; i < count; ++i)
            kept.push_back(list[i].number);
    }
    void GetPTZOPos(std::uint32_t, const ServerMan::PTZPositionRecord*) override {}
    void GetSDRecordStatus(std::uint32_t, const ServerMan::SDRecordStatusRecord*) override {}
    void GetControlDO(std::uint32_t, const ServerMan::ControlDORecord*) override {}
    void QueryAutoScan(std::uint32_t, bool) override {}
    void GetPresetSchedule(std::uint32_t, const ServerMan::PresetScheduleRecord*) override {}
    void SetPresetSchedule(std::uint32_t) override {}
    void OnlineCommand(std::uint32_t, const ServerMan::OnlineCommandRecord*) override {}
};

class CameraItemTest : public ZsimTest {
protected:
    // Reaches past the managers to the camera object, so that a test can feed it a reply without
    // server traffic. The cast gives null for an object of another type, so it is meant for
    // cameras that have just been loaded.
    CCameraItem* Item(std::uint32_t camera) { return dynamic_cast<CCameraItem*>(inst_->GetCameraItem(camera)); }
    // Lists up to the given number of command codes from an index on. Media records are skipped
    // and do not count. The result is shorter when not enough has arrived yet, which lets the same
    // call serve as a wait condition.
    std::vector<std::uint8_t> CommandsFrom(std::size_t index, std::size_t count) const
    {
        std::vector<std::uint8_t> commands;
        for (std::size_t i = index; i < state_.records.size() && commands.size() < count; ++i) {
            if (!state_.records[i].media)
                commands.push_back(state_.records[i].command);
        }
        return commands;
    }
    static ServerMan::PackedTime At(std::uint32_t seconds, std::uint32_t micros = 0)
    {
        ServerMan::PackedTime time;
        time.seconds = seconds;
        time.microseconds = micros;
        return time;
    }
};

TEST_F(CameraItemTest, TheAnnouncementSendsItsRequestsInOrder)
{
    state_.kindWord = 18; // a server of type 4: the recording source is chosen too
    // A single camera without a group keeps requests for other cameras from mixing into the
    // sequence.
    state_.groups.clear();
    state_.cameras.resize(1);
    state_.cameras[0].group = 0;
    AddAndLoad();
    // Command 104 opens the camera's sequence, so whatever the server was asked earlier is left
    // out of the comparison.
    auto first = std::find_if(state_.records.begin(), state_.records.end(),
                              [](const zsim::ZRecord& record) { return record.command == 104; });
    ASSERT_NE(first, state_.records.end());
    std::size_t at = static_cast<std::size_t>(first - state_.records.begin());
    // Camera flags, quality, capability, on-line 0x40000, image version, on-line 0x80001000,
    // mail information, on-line state, recording source, record quality, on-line switch.
    EXPECT_EQ(CommandsFrom(at, 11), (std::vector<std::uint8_t>{104, 24, 32, 32, 32, 32, 121, 32, 106, 100, 32}));
    // Six of the eleven commands are 32, which alone does not tell them apart. The word at offset
    // 8 of the body does: index 0 is the capability request, index 3 the on-line command
    // 0x80001000 and index 5 the on-line switch.
    std::vector<std::uint32_t> codes;
    for (std::size_t i = at; i < state_.records.size() && codes.size() < 6; ++i) {
        if (state_.records[i].command == 32)
            codes.push_back(Word(state_.records[i].body, 8));
    }
    ASSERT_EQ(codes.size(), 6u);
    EXPECT_EQ(codes[0], 32u);
    EXPECT_EQ(codes[3], 0x80001000u);
    EXPECT_EQ(codes[5], 0x80000200u);
}

TEST_F(CameraItemTest, SetQualitySendsTheQualityThenAsksForIt)
{
    std::uint32_t server = AddAndLoad();
    std::uint32_t camera = CameraOf(server, 1);
    // The condition never holds, so this is a plain pause. It lets the requests caused by loading
    // arrive before the mark is taken; a late one would be mistaken for the result of SetQuality.
    WaitFor([] { return false; }, 300);
    std::size_t mark = state_.records.size();
    ServerMan::CameraQuality quality{500, 2, 10};
    ASSERT_TRUE(inst_->GetCameraManage()->SetQuality(camera, &quality));
    // The new value is readable immediately, before the server has confirmed anything.
    EXPECT_EQ(inst_->GetCameraManage()->GetQuality(camera)->value, 500u);
    WaitFor([&] { return CommandsFrom(mark, 2).size() == 2; }, 1000);
    EXPECT_EQ(CommandsFrom(mark, 2), (std::vector<std::uint8_t>{32, 24}));
    // The inner code of the first command shows that it is the one that sets the quality; command
    // 24 then asks for it.
    EXPECT_EQ(Word(state_.records[mark].body, 8), 0x10000u);
}

TEST_F(CameraItemTest, ANewDeviceTypeLimitsBothQualitiesAgain)
{
    std::uint32_t server = AddAndLoad();
    std::uint32_t camera = CameraOf(server, 1);
    // Waits until the server's record quality has come in. A reply arriving later could overwrite
    // the values that the capability reply is about to change.
    ASSERT_TRUE(WaitFor([&] { return inst_->GetCameraManage()->GetRecordQuality(camera)->value == 4; }, 2000));
    // Type 0 holds the stream kinds 1 and 5 as 2 and 7; the new model takes them back to 1 and 5.
    ASSERT_EQ(inst_->GetCameraManage()->GetQuality(camera)->firstCode, 2u);
    ASSERT_EQ(inst_->GetCameraManage()->GetRecordQuality(camera)->firstCode, 7u);
    // Loading has logged events of its own; clearing them makes the counts below cover the
    // capability reply alone.
    log_.events.clear();
    MSCapabilityRecord capability;
    capability.deviceType = 196;
    Item(camera)->OnCapabilityReply(capability);
    EXPECT_EQ(inst_->GetCameraManage()->GetQuality(camera)->firstCode, 1u);
    EXPECT_EQ(inst_->GetCameraManage()->GetRecordQuality(camera)->firstCode, 5u);
    EXPECT_EQ(log_.Count("Camera.QualityChange"), 1u);
    EXPECT_EQ(log_.Count("Camera.RecordQualityChange"), 1u);
    EXPECT_EQ(log_.Count("Camera.GetType"), 1u);
    // The same reply again reports no type.
    Item(camera)->OnCapabilityReply(capability);
    EXPECT_EQ(log_.Count("Camera.GetType"), 1u);
}

TEST_F(CameraItemTest, APresetListKeepsTheEntriesUpToItsMaximum)
{
    std::uint32_t server = AddAndLoad();
    std::uint32_t camera = CameraOf(server, 1);
    PresetEvents events;
    inst_->GetOnlineCmdManage()->RegisterSink(&events);
    MSPresetRecord entries[3];
    entries[0].number = 3;
    entries[1].number = 7;
    entries[2].number = 5;
    // The maximum limits the preset number and not the amount of entries: three entries would fit
    // into five, yet 7 is dropped while 5 itself stays. The order of the list is kept.
    Item(camera)->OnPresetListReply(5, 3, entries);
    EXPECT_EQ(events.maximum, 5u);
    EXPECT_EQ(events.kept, (std::vector<std::uint32_t>{3, 5}));
    // The sink lives on this stack frame, so it must be unregistered before the test returns.
    inst_->GetOnlineCmdManage()->UnregisterSink(&events);
}

TEST_F(CameraItemTest, APlaybackWindowTakesItsStartButNotItsEnd)
{
    std::uint32_t server = AddAndLoad();
    std::uint32_t camera = CameraOf(server, 1);
    auto* media = inst_->GetMediaManage();
    ASSERT_TRUE(media->OpenMedia(camera, 17));
    ServerMan::PlaybackRequest request;
    request.start = At(1700000000, 500);
    request.end = At(1700000100, 500);
    // The window includes its start but not its end: a position equal to the end is refused, and
    // the same request is accepted further down with the position at the start.
    request.position = request.end;
    EXPECT_FALSE(media->GetPlayback()->StartPlayback(camera, &request, 0));
    EXPECT_FALSE(media->GetPlayback()->IsPlayback(camera));
    request.position = request.start;
    // The position is valid now, so it is the speed code 3 that makes this attempt fail.
    request.speed = 3;
    EXPECT_FALSE(media->GetPlayback()->StartPlayback(camera, &request, 0));
    request.speed = 1;
    ASSERT_TRUE(media->GetPlayback()->StartPlayback(camera, &request, 0));

    // A frame after the window's end moves the position to the end, not beyond.
    MSMediaFrameRecord frame;
    frame.kind = 2;
    // This is 100 seconds past the window's end. The position must stop at 1700000100 seconds and
    // also take the end's 500 microseconds, which the frame never supplied.
    frame.frameTime = 1700000200;
    Item(camera)->OnMediaFrame(frame);
    EXPECT_EQ(media->GetPlayback()->GetPlaybackTimeA(camera).seconds, 1700000100u);
    EXPECT_EQ(media->GetPlayback()->GetPlaybackTimeA(camera).microseconds, 500u);
    // An unknown camera gives a zero time instead of a failure.
    EXPECT_EQ(media->GetPlayback()->GetPlaybackTimeA(999).seconds, 0u);

    // Single-frame speed goes out as speed byte 0; an unknown code is refused.
    ASSERT_TRUE(WaitFor([&] { return inst_->GetCameraManage()->IsMediaConnected(camera); }, 3000));
    WaitFor([] { return false; }, 200);
    ASSERT_TRUE(media->GetPlayback()->SetPlaybackSpeed(camera, 256));
    EXPECT_FALSE(media->GetPlayback()->SetPlaybackSpeed(camera, 3));
    ASSERT_TRUE(WaitFor([&] { return !Records(60, true).empty(); }, 1000));
    EXPECT_EQ(Records(60, true).back().body, (std::vector<std::uint8_t>{0}));
}

TEST_F(CameraItemTest, OpenAnswersSetTheMediaState)
{
    struct Case {
        std::uint16_t status;
        std::uint32_t mediaState;
    };
    // Status 18 reaches the camera as open code 100; 77 as a code outside the table.
    for (const Case& c : {Case{18, 9}, Case{77, 2}}) {
        // Has to be set before the stream is opened, because the server answers the opening with
        // it.
        state_.openStatus = c.status;
        // The server is added on the first pass only; the second pass finds it and reuses it.
        std::uint32_t server = inst_->GetServerManage()->GetFirstChildServer(0);
        if (server == 0)
            server = AddAndLoad();
        std::uint32_t camera = CameraOf(server, 2);
        ASSERT_TRUE(inst_->GetMediaManage()->OpenMedia(camera, 17));
        ASSERT_TRUE(inst_->GetMediaManage()->GetRealTime()->OpenRealTimeStream(camera, 0));
        // The answer travels over the connection, so the state changes some time after the opening
        // call has returned.
        EXPECT_TRUE(WaitFor([&] { return inst_->GetCameraManage()->GetMediaState(camera) == c.mediaState; }, 3000))
            << c.status << " gave " << inst_->GetCameraManage()->GetMediaState(camera);
        // Ends this opening so that the next pass starts anew and its state comes from its own
        // answer.
        inst_->GetMediaManage()->CloseMedia(camera);
    }
    std::uint32_t camera = CameraOf(inst_->GetServerManage()->GetFirstChildServer(0), 1);
    // Repeats the mapping without the server: code 100 gives state 9, and 42, a code without an
    // entry of its own, gives 2. The later reply replaces the state set by the earlier one.
    Item(camera)->OnStreamOpenReply(100);
    EXPECT_EQ(inst_->GetCameraManage()->GetMediaState(camera), 9u);
    Item(camera)->OnStreamOpenReply(42);
    EXPECT_EQ(inst_->GetCameraManage()->GetMediaState(camera), 2u);
}

TEST_F(CameraItemTest, AnOpeningOfAnotherKindKeepsTheEarlierOne)
{
    std::uint32_t server = AddAndLoad();
    std::uint32_t camera = CameraOf(server, 1);
    auto* media = inst_->GetMediaManage();
    ASSERT_TRUE(media->OpenMedia(camera, 16));
    // The camera is already open with 16, so opening it with 3 fails and must leave the stored
    // parameter untouched.
    EXPECT_FALSE(media->OpenMedia(camera, 3));
    EXPECT_EQ(media->GetMediaParam(camera), 16u);
    EXPECT_FALSE(media->OpenMedia(999, 17));
    // Sizes are capped: 0x1000000 comes back as 0xF00000, and the camera that is already open
    // reports the capped size as well.
    media->SetBufferSize(0x1000000);
    EXPECT_EQ(media->GetBufferSize(), 0xF00000u);
    EXPECT_EQ(media->GetCameraBufferSize(camera), 0xF00000u);
    // An out-of-range transport is not stored as given; 7 reads back as 2.
    media->SetTransport(7);
    EXPECT_EQ(media->GetTransport(), 2u);
}

// Adds a reload step for tests that change the server's lists. A test must store its server id
// before calling Reload, which reconnects that server.
class CameraListTest : public ZsimTest {
protected:
    void Reload()
    {
        // Counts the list requests seen so far, so that the wait below reacts to a new one and not
        // to the one from the first load.
        std::size_t lists = Records(16).size();
        inst_->GetServerManage()->Reconnect(server_);
        ASSERT_TRUE(WaitFor([&] { return Records(16).size() > lists; }, 2000));
        // The wait above ends when the server has received the request, which is before the client
        // has handled the answer. The pause gives it time to apply the new lists.
        WaitFor([] { return false; }, 300);
    }
    std::uint32_t server_ = 0;
};

TEST_F(CameraListTest, ParentsComeFirstAndUnknownParentsAreLeftOut)
{
    // The two numbers after each name are the group's id and its parent's id. Hall comes before
    // its parent Site, so groups cannot simply be added in list order. Orphan names parent 9,
    // which is not in the list, so two groups remain: Site, then Hall.
    state_.groups = {{"Hall", 2, 1, 0}, {"Orphan", 5, 9, 0}, {"Site", 1, 0, 0}};
    server_ = AddAndLoad();
    std::vector<std::uint32_t> appended = log_.Ids("Group.Append");
    ASSERT_EQ(appended.size(), 2u);
    EXPECT_EQ(inst_->GetGroupManage()->GetGroupName(appended[0]), L"Site");
    EXPECT_EQ(inst_->GetGroupManage()->GetParentGroup(appended[1]), appended[0]);
}

TEST_F(CameraListTest, MembershipsMoveCameras)
{
    server_ = AddAndLoad();
    std::uint32_t site = inst_->GetServerManage()->GetFirstGroup(server_);
    std::uint32_t gate = CameraOf(server_, 1);
    std::uint32_t yard = CameraOf(server_, 3);
    state_.cameras[0].group = 0; // Gate leaves its group
    state_.cameras[2].group = 1; // Yard moves from the hall to the site
    log_.events.clear();
    Reload();
    // Group 0 means no group: the camera keeps its id and its server and merely leaves the group.
    EXPECT_EQ(inst_->GetCameraManage()->GetCameraGroup(gate), 0u);
    EXPECT_EQ(inst_->GetCameraManage()->GetCameraServer(gate), server_);
    EXPECT_EQ(inst_->GetCameraManage()->GetCameraGroup(yard), site);
    std::vector<std::uint32_t> moved = log_.Ids("Camera.Move");
    // Searches for both ids instead of comparing the whole list, so neither the order nor further
    // move events matter.
    EXPECT_NE(std::find(moved.begin(), moved.end(), gate), moved.end());
    EXPECT_NE(std::find(moved.begin(), moved.end(), yard), moved.end());
    EXPECT_EQ(log_.Count("CameraList"), 0u);
}

TEST_F(CameraListTest, VanishedGroupsTakeTheirCamerasWithThem)
{
    // The ids are looked up before the reload, while all three cameras and the hall group still
    // exist.
    server_ = AddAndLoad();
    std::uint32_t gate = CameraOf(server_, 1);
    std::uint32_t door = CameraOf(server_, 2);
    std::uint32_t yard = CameraOf(server_, 3);
    std::uint32_t hall = inst_->GetCameraManage()->GetCameraGroup(yard);
    // Keeps only the first group, so the hall vanishes while the yard camera inside it is still
    // listed by the server.
    state_.groups.resize(1);
    state_.cameras = {state_.cameras[0], state_.cameras[2]}; // the door camera vanishes
    log_.events.clear();
    Reload();
    // The door camera goes because it is no longer listed, the yard camera because its group is
    // gone. Both must be announced before removal and then removed, in this order.
    EXPECT_EQ(log_.Ids("Camera.PreRemove"), (std::vector<std::uint32_t>{door, yard}));
    EXPECT_EQ(log_.Ids("Camera.Remove"), (std::vector<std::uint32_t>{door, yard}));
    EXPECT_EQ(log_.Ids("Group.Remove"), (std::vector<std::uint32_t>{hall}));
    EXPECT_FALSE(inst_->GetGroupManage()->HasGroup(hall));
    EXPECT_TRUE(inst_->GetCameraManage()->HasCamera(gate));
    EXPECT_EQ(inst_->GetCameraManage()->GetCameraCount(), 1u);
}

} // namespace
} // namespace rivozor::test
