// Each manager against the simulated media server: what it forwards reaches the server with the
// expected bytes, and what the server answers reaches a registered sink.

#include "ZsimFixture.h"

#include "IServerManInstImpSink.h"

#include "ServerConn/IntraCommands.h"
#include "ServerConn/MSRecordReplies.h"

namespace rivozor::test {
namespace {

// Keeps the name of each callback in order of arrival, so a test can check both which answers came
// and how many.
struct OnlineEvents : ServerMan::IOnlineCmdManageSink {
    std::vector<std::string> calls;
    std::vector<std::uint32_t> presets;
    std::uint32_t lastCode = 0;
    void GetPreset(std::uint32_t, std::uint32_t maximum, std::uint32_t kept, const ServerMan::PresetInfoRecord* list) override
    {
        calls.push_back("GetPreset " + std::to_string(maximum) + " " + std::to_string(kept));
        // Only the kept entries are read from the list; the maximum goes into the text alone and
        // is no bound for the array.
        for (std::uint32_t i = 0; i < kept; ++i)
            presets.push_back(list[i].number);
    }
    void GetPTZOPos(std::uint32_t, const ServerMan::PTZPositionRecord*) override { calls.push_back("GetPTZOPos"); }
    void GetSDRecordStatus(std::uint32_t, const ServerMan::SDRecordStatusRecord*) override { calls.push_back("SD"); }
    void GetControlDO(std::uint32_t, const ServerMan::ControlDORecord*) override { calls.push_back("DO"); }
    void QueryAutoScan(std::uint32_t, bool) override { calls.push_back("AutoScan"); }
    void GetPresetSchedule(std::uint32_t, const ServerMan::PresetScheduleRecord*) override { calls.push_back("GetSchedule"); }
    void SetPresetSchedule(std::uint32_t) override { calls.push_back("SetSchedule"); }
    void OnlineCommand(std::uint32_t, const ServerMan::OnlineCommandRecord* reply) override
    {
        calls.push_back("OnlineCommand");
        lastCode = reply->code;
    }
};

// With detachInside set, the sink unregisters itself from within its own NTP callback, while the
// manager is still delivering. The manage pointer must be set before that can happen.
struct IntraEvents : ServerMan::IIntraCmdManageSink {
    std::vector<std::string> calls;
    ServerMan::IIntraCmdManage* manage = nullptr;
    bool detachInside = false;
    void GetMailInfo(std::uint32_t, const ServerConn::MailInfoRecord*) override { calls.push_back("Mail"); }
    void GetNTPInfo(std::uint32_t, const ServerConn::NTPInfoRecord*) override
    {
        calls.push_back("NTP");
        if (detachInside)
            manage->UnregisterSink(this);
    }
    void CtlTMALInfo(std::uint32_t, const ServerConn::TMALInfoRecord*) override { calls.push_back("TMAL"); }
    void GetLinuxTestCmd(std::uint32_t, const ServerConn::LinuxTestCmdRecord*) override { calls.push_back("Linux"); }
};

// Stores just the server id of each event and never looks into the record, so zero-filled messages
// are enough to drive it.
struct AlarmEvents : ServerMan::IAlarmManageSink {
    std::vector<std::uint32_t> alarms;
    std::vector<std::uint32_t> logs;
    void AlarmEvent(std::uint32_t server, const ServerConn::MSLogAlarm*) override { alarms.push_back(server); }
    void LogItem(std::uint32_t server, const ServerConn::MSLogItem*) override { logs.push_back(server); }
};

class ManagersTest : public ZsimTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because AddAndLoad below works with the instance it
        // provides.
        ZsimTest::SetUp();
        server_ = AddAndLoad();
        camera_ = CameraOf(server_, 1);
        // Camera id 0 means that nothing was found; stopping here keeps the tests from sending
        // requests for no camera.
        ASSERT_NE(camera_, 0u);
        // The condition is never true, so the whole 300 ms pass. Without this pause a late answer
        // to the loading could be counted among a test's own.
        WaitFor([] { return false; }, 300); // the announcement's answers
    }
    // The requests of one command that arrived after mark.
    std::vector<zsim::ZRecord> Since(std::size_t mark, std::uint8_t command) const
    {
        std::vector<zsim::ZRecord> found;
        for (std::size_t i = mark; i < state_.records.size(); ++i) {
            if (state_.records[i].command == command && !state_.records[i].media)
                found.push_back(state_.records[i]);
        }
        return found;
    }

    std::uint32_t server_ = 0;
    std::uint32_t camera_ = 0;
};

TEST_F(ManagersTest, CameraManagerForwardsRequestsAndRelaysTheirAnswers)
{
    auto* cameras = inst_->GetCameraManage();
    std::size_t mark = state_.records.size();
    // Events logged during loading would otherwise count in the checks below.
    log_.events.clear();
    ASSERT_TRUE(cameras->RequestRecordQuality(camera_));
    ASSERT_TRUE(cameras->QueryDebugInfo(camera_));
    // The debug answer belongs to the second request. Once it is here, the earlier quality request
    // has been recorded too, so both can be checked without another wait.
    ASSERT_TRUE(WaitFor([&] { return log_.Count("Camera.RedebugInfo") == 1; }, 2000));
    ASSERT_EQ(Since(mark, 100).size(), 1u);
    // The body carries the camera's number at the server, 1, and not the local id that was passed
    // in.
    EXPECT_EQ(Word(Since(mark, 100)[0].body, 0), 1u);
    ASSERT_EQ(Since(mark, 128).size(), 1u);
    EXPECT_EQ(Word(Since(mark, 128)[0].body, 0), 1u);
    EXPECT_EQ(cameras->GetDebugInfo(camera_), "debug");
    // The record quality came during the announcement: its answer again changes nothing.
    EXPECT_EQ(log_.Count("Camera.RecordQualityChange"), 0u);
    EXPECT_EQ(cameras->GetRecordQuality(camera_)->value, 4u);

    // Unknown cameras answer false and send nothing.
    mark = state_.records.size();
    EXPECT_FALSE(cameras->RequestRecordQuality(999));
    EXPECT_FALSE(cameras->RefreshCamera(0));
    // That nothing is sent can only be shown by letting time pass: a frame on its way would arrive
    // within these 200 ms and raise the record count.
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(state_.records.size(), mark);
}

TEST_F(ManagersTest, CameraManagerFindsCamerasAndSharesOneAddressRecord)
{
    auto* cameras = inst_->GetCameraManage();
    // Number 0 matches no camera, and 4 is one more than the highest number the sample server has.
    // Both searches give id 0.
    EXPECT_EQ(cameras->FindCamera(0, 0), 0u);
    EXPECT_EQ(cameras->FindCameraAnywhere(3), CameraOf(server_, 3));
    EXPECT_EQ(cameras->FindCamera(4, server_), 0u);
    const ServerMan::EndpointRecordW* first = cameras->GetCameraAddrA(CameraOf(server_, 1));
    const ServerMan::EndpointRecordW* second = cameras->GetCameraAddrA(CameraOf(server_, 2));
    ASSERT_NE(first, nullptr);
    // Each call fills the same record and returns its address, so a caller has to read or copy the
    // values before asking for another camera. Both cameras here sit on one server, so the port is
    // the same either way.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->port, zsim_->Port());
    EXPECT_EQ(cameras->GetCameraAddrA(999), nullptr);
}

TEST_F(ManagersTest, OnlineCommandManagerSendsPTZAndRelaysReplies)
{
    auto* online = inst_->GetOnlineCmdManage();
    OnlineEvents events;
    online->RegisterSink(&events);
    std::size_t mark = state_.records.size();
    ASSERT_TRUE(online->PresetControl(camera_, 1, 150, 250));
    // Goes through the general call, which sends the code unchanged, where PresetControl builds
    // its command from a preset and a parameter.
    ServerMan::OnlineCommandRecord command{0x12345, 1, {2, 3, 4, 5}};
    ASSERT_TRUE(online->SendOnlineCommand(camera_, &command));
    // The simulated server echoes each camera command in a result frame.
    ASSERT_TRUE(WaitFor([&] { return events.calls.size() == 2; }, 2000));
    std::vector<zsim::ZRecord> sent = Since(mark, 32);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Word(sent[0].body, 0), 1u);               // the camera
    // 150 and 250 are each cut to 100, which is 0x64, and the two bytes side by side give 0x6464.
    EXPECT_EQ(Word(sent[0].body, 12) & 0xFFFF, 0x6464u); // preset and parameter held at 100
    EXPECT_EQ(Word(sent[1].body, 8), 0x12345u);
    // The echoes come back in sending order, so the last code seen is that of the second command.
    EXPECT_EQ(events.lastCode, 0x12345u);
    // An unknown camera is refused at once, whatever the other arguments are, even with a null
    // last argument.
    EXPECT_FALSE(online->PresetControl(999, 1, 1, 1));
    EXPECT_FALSE(online->PTZ3DPosition(999, 640, 480, {}, nullptr));
    online->UnregisterSink(&events);
}

// Covers a sink that leaves during delivery, then replies handed straight to the instance. The
// first part needs the simulated server; the second calls the report interface and can check its
// results without waiting.
TEST_F(ManagersTest, IntraCommandManagerQueriesAndDeliversWhileRegistered)
{
    auto* intra = inst_->GetIntraCmdManage();
    IntraEvents events;
    events.manage = intra;
    events.detachInside = true;
    intra->RegisterSink(&events);
    std::size_t mark = state_.records.size();
    ASSERT_TRUE(intra->QueryNTPInfo(camera_));
    ASSERT_TRUE(WaitFor([&] { return !events.calls.empty(); }, 2000));
    EXPECT_EQ(Since(mark, 121).size(), 1u);
    // The sink left during its first answer: the second answer reaches nobody.
    ASSERT_TRUE(intra->QueryNTPInfo(camera_));
    // First the second query has to reach the server, then its answer gets 200 ms to come back.
    // Checking sooner would pass even if the answer were still going to be delivered.
    WaitFor([&] { return Since(mark, 121).size() == 2; }, 2000);
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"NTP"}));
    // The sink already took itself off inside the callback, so there is nothing left to
    // unregister.
    EXPECT_FALSE(intra->UnregisterSink(&events));

    // Replies for id 0 or without a record are dropped.
    IntraEvents second;
    intra->RegisterSink(&second);
    // The instance also implements the interface through which replies are reported to it, so a
    // test can feed in replies that a server would not send.
    auto* report = dynamic_cast<ServerMan::IServerManInstImpSink*>(inst_);
    ServerConn::NTPInfoRecord ntp;
    report->IntraCmdGetNTPInfo(0, &ntp);
    report->IntraCmdGetNTPInfo(camera_, nullptr);
    // The record is valid here, but no camera has id 999, so this one is dropped as well.
    report->IntraCmdGetNTPInfo(999, &ntp);
    EXPECT_TRUE(second.calls.empty());
    report->IntraCmdGetNTPInfo(camera_, &ntp);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"NTP"}));
    // A known camera has a block at index 0; index 4 and an unknown camera give null.
    EXPECT_NE(intra->GetInfoBlock(camera_, 0), nullptr);
    EXPECT_EQ(intra->GetInfoBlock(camera_, 4), nullptr);
    EXPECT_EQ(intra->GetInfoBlock(999, 0), nullptr);
}

TEST_F(ManagersTest, AlarmManagerSubscribesAndRelaysAlarmsAndLogItems)
{
    auto* alarms = inst_->GetAlarmManage();
    AlarmEvents events;
    alarms->RegisterSink(&events);
    std::size_t mark = state_.records.size();
    ASSERT_TRUE(alarms->SetAlarmFlag(server_, 1));
    // Flag 2 is refused: it sends nothing, which is why just one request 102 is found below, and
    // it does not replace the stored 1.
    EXPECT_FALSE(alarms->SetAlarmFlag(server_, 2));
    const std::uint32_t pairs[] = {1, 2, 3, 4};
    // The count is in pairs, so 2 stands for four words, and the last of them is found at index 3
    // of the stored list.
    ASSERT_TRUE(alarms->SetAlarmList(server_, 2, pairs));
    // The list is sent after the flag, so once request 43 is there, request 102 can be checked
    // too.
    WaitFor([&] { return !Since(mark, 43).empty(); }, 2000);
    ASSERT_EQ(Since(mark, 102).size(), 1u);
    EXPECT_EQ(Since(mark, 102)[0].body, (std::vector<std::uint8_t>{1}));
    ASSERT_EQ(Since(mark, 43).size(), 1u);
    EXPECT_EQ(Word(Since(mark, 43)[0].body, 0), 2u);
    EXPECT_EQ(alarms->GetAlarmFlag(server_), 1u);
    EXPECT_EQ(alarms->GetAlarmCount(server_), 2u);
    EXPECT_EQ(alarms->GetAlarmList(server_)[3], 4u);
    EXPECT_EQ(alarms->GetAlarmFlag(999), 0u);

    std::vector<std::uint8_t> alarm(24 + 256, 0);
    std::vector<std::uint8_t> items(4 + 48, 0);
    // The first four bytes are the item count with the high byte first. Setting the last of them
    // to 1 announces the single 48-byte item that follows.
    items[3] = 1;
    zsim_->Push(179, alarm);
    zsim_->Push(45, items);
    // Waits for both kinds of event, since the two pushed messages arrive separately.
    ASSERT_TRUE(WaitFor([&] { return !events.alarms.empty() && !events.logs.empty(); }, 2000));
    EXPECT_EQ(events.alarms, (std::vector<std::uint32_t>{server_}));
    EXPECT_EQ(events.logs, (std::vector<std::uint32_t>{server_}));

    // A log item for an id that names no server still reaches the sinks.
    ServerConn::MSLogItem item;
    // Delivered within the call itself, so the count can be checked on the next line. Unlike the
    // camera replies, an id of 0 does not stop it.
    dynamic_cast<ServerMan::IServerManInstImpSink*>(inst_)->AlarmLogItem(0, &item);
    EXPECT_EQ(events.logs.size(), 2u);
}

TEST_F(ManagersTest, ServerManagerRelaysTheServersMessages)
{
    // Two words, 7 and 9, with the high byte first. The test looks only at which server the event
    // names, not at these values.
    std::vector<std::uint8_t> result = {0, 0, 0, 7, 0, 0, 0, 9};
    zsim_->Push(118, result);
    ASSERT_TRUE(WaitFor([&] { return log_.Count("AnalyzeResult") == 1; }, 2000));
    EXPECT_EQ(log_.Named("AnalyzeResult")[0].id, server_);
    // The log was not cleared after loading, so device information that came with the login
    // satisfies this too.
    ASSERT_TRUE(WaitFor([&] { return log_.Count("MSDeviceInfo") >= 1; }, 2000));
    const ServerMan::MSDeviceInfoRecord* info = inst_->GetServerManage()->GetMSDeviceInfo(server_);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->version, 1u);
    EXPECT_EQ(info->pairs.size(), 1u);
}

// The ids used here are local ones given by the instance, while the remote id is the number the
// server itself uses. The hall is reached through its parent in the tree, and its name shows that
// characters beyond ASCII survive the transfer.
TEST_F(ManagersTest, GroupManagerAnswersFromItsItemsAndTheTree)
{
    auto* groups = inst_->GetGroupManage();
    std::uint32_t site = inst_->GetServerManage()->GetFirstGroup(server_);
    ASSERT_NE(site, 0u);
    EXPECT_EQ(groups->GetGroupName(site), L"Site");
    EXPECT_EQ(groups->GetGroupRemoteId(site), 1u);
    EXPECT_EQ(groups->GetGroupTopServer(site), server_);
    std::uint32_t hall = groups->GetFirstSubGroup(site);
    EXPECT_EQ(groups->GetGroupName(hall), L"Hall \u5927\u5385");
    EXPECT_EQ(groups->GetGroupType(hall), 2u);
    EXPECT_TRUE(groups->GetGroupName(999).empty());
    EXPECT_EQ(groups->GetGroupCount(), 2u);
}

} // namespace
} // namespace rivozor::test

#include "Server/MediaServerItem.h"
#include "ServerManInst.h"
#include "ServerManTree.h"

namespace rivozor::test {
namespace {

// A second media server found under a top-level server, as a directory server would reveal it.
class SubServerTest : public ZsimTest {
protected:
    void SetUp() override
    {
        ZsimTest::SetUp();
        subState_ = zsim::SampleState(SERVERMSG_FRAMES_DIR);
        // The second server offers one camera in no group. Its number 9 does not occur on the
        // first server, so finding it proves that the search reached this one.
        subState_.groups.clear();
        subState_.cameras = {{0, "Deep", "SN-9", 9, 0, 0, 0, {}}};
        subZsim_ = std::make_unique<zsim::ZSimServer>(subState_);
        ASSERT_NE(subZsim_->Start(0), 0);
    }
    void TearDown() override
    {
        // DropSub still needs the instance, so it comes before the base fixture's teardown. A test
        // that already dropped the server leaves sub_ null, and the step is skipped.
        if (sub_ != nullptr)
            DropSub();
        ZsimTest::TearDown();
        subZsim_.reset();
    }
    // Takes the second server out in stages: the first notice is given while the item still
    // exists, then the item is destroyed, its tree node removed, and the final notice sent. The id
    // is copied beforehand because the item is gone by the last two steps.
    void DropSub()
    {
        auto* report = dynamic_cast<ServerMan::CServerManInst*>(inst_);
        std::uint32_t id = sub_->GetId();
        report->ServerSubPreLogout(id);
        sub_.reset();
        report->Tree().RemoveServer(id);
        report->ServerSubLogout(id);
    }
    std::uint32_t AddSub(std::uint32_t parent)
    {
        auto* inst = dynamic_cast<ServerMan::CServerManInst*>(inst_);
        ServerMan::ServerLoginParam login = Login();
        login.port = subZsim_->Port();
        std::uint32_t id = inst->NewServerId(0);
        // The item is built by hand because it has to hang under another server. The fixture keeps
        // ownership and the instance gets a raw pointer.
        sub_ = std::make_unique<ServerMan::CMediaServerItem>(inst, id, static_cast<std::int32_t>(parent), L"sub", L"", 0,
                                                             login, 0, 0, nullptr);
        inst->Tree().AppendServer(id, parent);
        // This raises the SubLogin event, so the parent link in the tree is set first.
        inst->RegisterServerItem(sub_.get());
        return id;
    }

    // Declared before the simulated server, and therefore destroyed after it.
    zsim::ZState subState_;
    std::unique_ptr<zsim::ZSimServer> subZsim_;
    std::unique_ptr<ServerMan::CMediaServerItem> sub_;
};

TEST_F(SubServerTest, ManagersWalkSubServersAndKeepTopLevelRules)
{
    std::uint32_t first = AddAndLoad();
    ServerMan::ServerLoginParam nowhere = Login();
    nowhere.port = 1; // nothing listens there
    auto* servers = inst_->GetServerManage();
    std::uint32_t second = servers->AddServer(nowhere, 2, 0);
    std::uint32_t sub = AddSub(second);
    // Checked without a wait: registering the item raises the event before AddSub returns.
    EXPECT_EQ(log_.Named("SubLogin").back().id, sub);
    ASSERT_TRUE(WaitFor([&] { return inst_->GetCameraManage()->FindCameraAnywhere(9) != 0; }));

    // Depth first: the first server has no camera 9, the second's child has.
    std::uint32_t deep = inst_->GetCameraManage()->FindCamera(9, 0);
    EXPECT_EQ(inst_->GetCameraManage()->GetCameraServer(deep), sub);
    EXPECT_EQ(inst_->GetCameraManage()->GetCameraTopServer(deep), second);
    // A search below one server does not spill over into its neighbours.
    EXPECT_EQ(inst_->GetCameraManage()->FindCamera(9, first), 0u);
    EXPECT_EQ(servers->GetTopServer(sub), second);
    EXPECT_EQ(servers->GetParentServer(sub), second);

    // Only top-level servers can be removed.
    EXPECT_FALSE(servers->RemoveServer(sub));
    EXPECT_TRUE(servers->HasServer(sub));

    // Both address getters share one record.
    const ServerMan::EndpointRecordW* a = servers->GetServerAddrA(first);
    const ServerMan::EndpointRecordW* b = servers->GetServerAddrA(sub);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // The second call has overwritten what the first returned, so both pointers now give the port
    // of the second simulated server.
    EXPECT_EQ(b->port, subZsim_->Port());

    // The manager forgets a server before its observers hear that it went.
    std::vector<bool> known;
    log_.hook = [&](const Event& event) {
        if (event.name == "SubLogout")
            known.push_back(servers->HasServer(event.id));
    };
    DropSub();
    // Exactly one event came, and at that moment the server was already unknown.
    EXPECT_EQ(known, (std::vector<bool>{false}));
    EXPECT_EQ(inst_->GetCameraManage()->FindCameraAnywhere(9), 0u);
}

} // namespace
} // namespace rivozor::test
