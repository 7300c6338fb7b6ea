// The transport and the codecs against the simulated NVR over a real TCP connection of the
// network library on a 127.x address.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CameraConfigCodecs.h"
#include "NVRCmdTrace.h"
#include "RecordingCodecs.h"
#include "SimExchangeFixture.h"
#include "SystemCodecs.h"
#include "TLib/Base64.h"

using namespace nvrtest;

// Tries one command before login, a login with a wrong password and then the right one, all on one
// connection, which shows that a refusal does not close it.
TEST_F(SimExchange, LoginWithTheChallengeDigest) {
    EXPECT_EQ(ResultOf<NVRSystemInfo>(50, EmptyRequest{}), nvrsim::SimNvr::kRefused);  // not logged in yet
    EXPECT_FALSE(client->LogIn("wrong"));
    EXPECT_EQ(client->loginResult, nvrsim::SimNvr::kRefused);
    LogIn();
    // Two attempts with two replies each, the challenge and the result.
    EXPECT_EQ(client->logins.size(), 4u);
    // The reply's identity was adopted by the endpoint that knew none.
    EXPECT_EQ(client->record.DeviceID, nvr.deviceId);
    EXPECT_EQ(client->record.ClientID, nvr.clientId);
    EXPECT_EQ(client->GetDeviceVariant(), nvr.variant);
    EXPECT_EQ(ResultOf<NVRSystemInfo>(50, EmptyRequest{}), 0u);
}

// Follows one group from adding to deletion. The effect is read back with a fresh group list from
// the NVR, not just taken from the result code.
TEST_F(SimExchange, GroupCommandsChangeWhatTheListShows) {
    LogIn();
    EXPECT_EQ(Groups().size(), state.groups.size());
    uint32_t added = 0;
    const std::string name = "parking";
    Exchange(11, AddGroupRequest{1, 7, Bytes(name)}, [&](const NVRCmdHeader&, const void* reply) {
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(static_cast<const AddGroupReply*>(reply)->Result, 0u);
        // The NVR assigns the ID, and the later steps use it.
        added = static_cast<const AddGroupReply*>(reply)->GroupID;
    });
    // Should the group be missing, operator[] yields parent 0 and an empty name, so the comparison
    // fails without a crash.
    EXPECT_EQ(Groups()[added], std::make_pair(1u, name));
    const std::string renamed = "garage";
    EXPECT_EQ(ResultOf<ModifyGroupReply>(15, ModifyGroupRequest{added, 6, Bytes(renamed)}), 0u);
    EXPECT_EQ(ResultOf<MoveGroupReply>(13, MoveGroupRequest{added, 2}), 0u);
    EXPECT_EQ(Groups()[added], std::make_pair(2u, renamed));
    // Looks into the NVR's own state, so a list that merely echoed the request would not pass.
    EXPECT_EQ(state.groups[added].name, renamed);
    // No group 999 exists, so the move is refused; the group can still be deleted by its ID below.
    EXPECT_EQ(ResultOf<MoveGroupReply>(13, MoveGroupRequest{added, 999}), nvrsim::SimNvr::kNotFound);
    const uint32_t ids[] = {added};
    EXPECT_EQ(ResultOf<DeleteGroupReply>(17, DeleteGroupRequest{1, ids}), 0u);
    EXPECT_EQ(Groups().count(added), 0u);
}

TEST_F(SimExchange, CameraListSpansSegmentsInEveryLayout) {
    // Enough cameras to spread the list over several segments, which the check on segments below
    // relies on.
    state.AddSampleCameras(40);
    LogIn();
    for (uint8_t layout = 0; layout <= 3; ++layout) {
        // Keyed by camera ID, so a camera sent twice counts once; the size at the end shows that
        // none was lost between segments.
        std::map<uint32_t, const nvrsim::SimCamera*> seen;
        int segments = Exchange(7, GetCameraListRequest{layout}, [&](const NVRCmdHeader& h, const void* reply) {
            // Layout 0 is answered with code 8, the later layouts with 131.
            EXPECT_EQ(h.CommandID, layout == 0 ? 8 : 131);
            const auto* list = static_cast<const GetCameraListReply*>(reply);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->Result, 0u);
            EXPECT_EQ(list->Layout, std::max<uint32_t>(layout, layout == 0 ? 0 : 1));
            for (uint32_t i = 0; i < list->Count; ++i) {
                const CameraListEntry& e = list->Entries[i];
                // at() throws for an ID the NVR does not hold, so an invented camera cannot go
                // unnoticed.
                const nvrsim::SimCamera& c = state.cameras.at(e.CameraID);
                seen[e.CameraID] = &c;
                EXPECT_EQ(e.Kind, c.kind);
                EXPECT_EQ(e.GroupID, c.group);
                EXPECT_EQ(Str(e.Name), c.name);
                EXPECT_EQ(Str(e.Serial, 20), c.serial);
                EXPECT_EQ(e.IP, c.ip);
                EXPECT_EQ(e.Port, c.port);
                EXPECT_EQ(Str(e.Account), c.account);
                EXPECT_EQ(Str(e.UUID), c.uuid);
                EXPECT_EQ(Str(e.URL), c.url);
                // The layouts build on each other: the ONVIF type comes with 1, the first RTMP
                // server with 2 and the second entry's Stream2 with 3. Below those a field has to
                // be empty or 0, not left over from other data.
                EXPECT_EQ(e.OnvifType, layout >= 1 ? c.onvifType : 0);
                EXPECT_EQ(Str(e.Rtmp[0].Server, e.Rtmp[0].ServerLength), layout >= 2 ? c.rtmp[0] : "");
                EXPECT_EQ(Str(e.Rtmp[1].Stream2, e.Rtmp[1].Stream2Length), layout == 3 ? c.rtmp[5] : "");
            }
        });
        // The cast makes a failure print the layout as a number; a uint8_t would print as a
        // character.
        EXPECT_GT(segments, 1) << int(layout);
        EXPECT_EQ(seen.size(), state.cameras.size()) << int(layout);
    }
}

// SegmentTotal is one byte: a list that does not fit is cut at 255 segments, never numbered
// modulo 256.
TEST_F(SimExchange, ListLongerThan255SegmentsIsCutNotWrapped) {
    state.AddSampleCameras(5000);  // about 360 segments
    LogIn();
    int segments = 0;
    uint8_t last = 0;
    Exchange(7, GetCameraListRequest{0}, [&](const NVRCmdHeader& h, const void*) {
        ++segments;
        EXPECT_EQ(h.SegmentTotal, 255);
        // Starting from last = 0 the first index must be 1, and each later one must follow without
        // a gap. Counting past 255 would show up here as 0.
        EXPECT_EQ(h.SegmentIndex, static_cast<uint8_t>(last + 1));
        last = h.SegmentIndex;
    });
    EXPECT_EQ(segments, 255);
}

// Takes one camera through adding, modifying, moving and deleting, and checks the NVR's own record
// after each step.
TEST_F(SimExchange, CameraEditsReachTheNVR) {
    LogIn();
    const std::string name = "gate", serial = "GATECAM0000000000001";
    AddCameraRequest add{};
    add.Kind = 1;
    add.GroupID = 2;
    // The request holds a pointer to the name, which is why the string is a local that lives to
    // the end of the test.
    add.Name = {4, Bytes(name)};
    // The serial is exactly 20 characters and has no terminator.
    std::memcpy(add.Serial, serial.data(), 20);
    add.IP = 0x7F000009;
    add.Port = 554;
    uint32_t id = 0;
    Exchange(19, add, [&](const NVRCmdHeader&, const void* reply) {
        const auto* r = static_cast<const AddCameraReply*>(reply);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Result, 0u);
        id = r->CameraID;
        // The count in the reply already includes the camera just added, since the state is read
        // while the reply is being handled.
        EXPECT_EQ(r->CamerasInUse, state.cameras.size());
        EXPECT_EQ(r->HasOnvifInUse, 1);
        EXPECT_EQ(r->HasRtmp1, 1);
        EXPECT_EQ(r->HasRtmp2, 1);
        // The NVR makes the stream name from the new ID: camera 12 would get "cam12".
        EXPECT_EQ(Str(r->Rtmp1.Stream1, r->Rtmp1.Stream1Length), "cam" + std::to_string(r->CameraID));
    });
    // Checked first because operator[] below would insert an empty camera for a missing ID.
    ASSERT_TRUE(state.cameras.count(id));
    EXPECT_EQ(state.cameras[id].serial, serial);

    const std::string newName = "front gate", server = "rtmp://127.0.0.3/app";
    ModifyCameraRequest modify{};
    modify.CameraID = id;
    // The mask names the parts this request carries: name, address and first RTMP entry.
    modify.Mask = kModifyName | kModifyAddress | kModifyRtmp1;
    modify.Name = {static_cast<uint8_t>(newName.size()), Bytes(newName)};
    modify.IP = 0x7F00000A;
    modify.Port = 8554;
    // The text is copied without a terminator, so its length has to be sent along.
    modify.Rtmp1.ServerLength = static_cast<uint32_t>(server.size());
    std::memcpy(modify.Rtmp1.Server, server.data(), server.size());
    EXPECT_EQ(ResultOf<ModifyCameraReply>(23, modify), 0u);
    EXPECT_EQ(state.cameras[id].name, newName);
    EXPECT_EQ(state.cameras[id].port, 8554);
    EXPECT_EQ(state.cameras[id].rtmp[0], server);

    const uint32_t ids[] = {id};
    // Target group first, then the number of IDs and the IDs themselves.
    EXPECT_EQ(ResultOf<MoveCameraReply>(21, MoveCameraRequest{1, 1, ids}), 0u);
    EXPECT_EQ(state.cameras[id].group, 1u);
    Exchange(25, DeleteCameraRequest{1, ids}, [&](const NVRCmdHeader&, const void* reply) {
        const auto* r = static_cast<const DeleteCameraReply*>(reply);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Result, 0u);
        // Like the reply to adding, this one counts after the change, so the deleted camera is no
        // longer in it.
        EXPECT_EQ(r->CamerasInUse, state.cameras.size());
        EXPECT_EQ(r->HasOnvifInUse, 1);
    });
    EXPECT_FALSE(state.cameras.count(id));
}

// Turns pairs of hex digits into bytes, so "85fd" gives 0x85 and 0xFD. A single digit left at the
// end is dropped, and stoi throws on a pair that does not begin with a hex digit.
std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST_F(SimExchange, FoundCamerasCarryTheirPasswordCheckOverSegments) {
    auto& found = state.settings.found;
    // Given byte for byte: zeros inside the value and the key are kept.
    const std::string value = FromHex("90936dbdcc00f1c86819d1409bf65232"), key("K3y\0-019", 8);
    found.push_back({8, "given", "FOUNDCAM000000000003", "", 0x7F000203, 80, "", "", key, value});
    // Serials must be exactly 20 characters: 18 fixed ones and a number from 10 to 39, which keeps
    // two digits throughout.
    for (int i = 0; i < 30; ++i) found.push_back({8, "more", "FOUNDCAM1000000000" + std::to_string(10 + i), "", 0x7F000300, 80, "", "", "", {}});
    // 32 cameras match this search, one of them from the sample and 31 added above. At 7 to a
    // segment that makes four full segments and one of 4, so 5 in all.
    nvr.knobs[78].recordsPerSegment = 7;
    LogIn();
    std::map<std::string, DynCameraEntry> seen;
    const int segments = Exchange(78, GetDynCamListRequest{8}, [&](const NVRCmdHeader& h, const void* reply) {
        EXPECT_EQ(h.CommandID, 79);
        const auto* list = static_cast<const GetDynCamListReply*>(reply);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Result, 0u);
        // Entries are copied because the parsed reply lives only during the callback.
        for (uint32_t i = 0; i < list->Count; ++i) seen[Str(list->Entries[i].Serial, 20)] = list->Entries[i];
    });
    EXPECT_EQ(segments, 5);
    EXPECT_EQ(seen.size(), 32u);  // the ONVIF camera is not of this search
    const DynCameraEntry& a = seen.at("FOUNDCAM000000000001");
    EXPECT_EQ(Str(a.PasswordDigest, 16), FromHex("8585e4780bde5b51712428e975795007"));
    EXPECT_EQ(Str(a.Field8, 8), "K3y-0001");
    const DynCameraEntry& given = seen.at("FOUNDCAM000000000003");
    // The value was given as raw bytes and has a zero inside, so it is compared over its full 16
    // bytes.
    EXPECT_EQ(Str(given.PasswordDigest, 16), value);
    EXPECT_EQ(Str(given.Field8, 8), key);
    EXPECT_EQ(Str(seen.at("FOUNDCAM100000000010").PasswordDigest, 16), std::string(16, '\0')) << "no password, no check";
}

// Two limits are tested: the number of cameras, refused with 18, and the number of ONVIF cameras,
// refused with 32.
TEST_F(SimExchange, AddsAreRefusedAtCapacity) {
    LogIn();
    const std::string name = "cap", serial = "CAPCAM00000000000001";
    AddCameraRequest add{};
    add.GroupID = 2;
    add.Name = {3, Bytes(name)};
    std::memcpy(add.Serial, serial.data(), 20);
    // Room is what remains above the present use. Kinds 16 and 32 need ONVIF room, kind 1 does
    // not, so the last row succeeds with none left. When camera room is 0 the answer is 18 even
    // though ONVIF room remains.
    struct Case {
        uint8_t kind;
        uint32_t cameraRoom, onvifRoom, result;
    } cases[] = {{1, 0, 5, 18}, {16, 0, 5, 18}, {16, 1, 0, 32}, {32, 1, 0, 32}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        // Taken anew for each case because a successful add changes the count.
        const size_t before = state.cameras.size();
        state.system.cameraCapacity = static_cast<uint32_t>(before) + c.cameraRoom;
        state.system.onvifCapacity = state.OnvifInUse() + c.onvifRoom;
        add.Kind = c.kind;
        EXPECT_EQ(ResultOf<AddCameraReply>(19, add), c.result) << int(c.kind);
        // A refused add must leave the camera list as it was.
        EXPECT_EQ(state.cameras.size(), before + (c.result == 0 ? 1 : 0));
    }
    // More in use than the NVR says it takes is full too.
    state.system.cameraCapacity = 1;
    add.Kind = 1;
    EXPECT_EQ(ResultOf<AddCameraReply>(19, add), 18u);
}

// Writes a policy and reads it back, switches recording on and off, then compares the reported
// camera states with those the NVR holds.
TEST_F(SimExchange, RecordPoliciesAndCameraStates) {
    LogIn();
    // The map is sorted by ID, so this is the camera with the highest one.
    const uint32_t camera = state.cameras.rbegin()->first;
    NVRRecordPolicy policy{};
    policy.CameraID = camera;
    policy.RetentionDays = kRetentionCyclic;
    policy.RecordState = 1;
    policy.Flags = 0x23;
    policy.Schedule[5] = 0x0B;
    policy.PreEventSeconds = 7;
    policy.PostEventSeconds = 9;
    EXPECT_EQ(ResultOf<SetRecordPolicyReply>(134, SetRecordPolicyExRequest{1, 1, &policy}), 0u);
    Exchange(37, GetRecordPolicyRequest{1, &camera, 1}, [&](const NVRCmdHeader& h, const void* reply) {
        // Asking for layout 1 with code 37 brings the extended reply, code 133.
        EXPECT_EQ(h.CommandID, 133);
        const auto* r = static_cast<const GetRecordPolicyExReply*>(reply);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Layout, 1);
        // Fatal, because the lines below index the first entry.
        ASSERT_EQ(r->Count, 1u);
        EXPECT_EQ(r->Entries[0].RetentionDays, kRetentionCyclic);
        EXPECT_EQ(r->Entries[0].Flags, 0x23);
        EXPECT_EQ(r->Entries[0].Schedule[5], 0x0B);
        EXPECT_EQ(r->Entries[0].PostEventSeconds, 9);
    });

    // Start and stop change the record-state word (0 recording, 0x200 stopped), never the mode.
    const RecordSwitch start{camera, 1};
    EXPECT_EQ(ResultOf<ControlRecordReply>(41, ControlRecordRequest{1, &start}), 0u);
    EXPECT_EQ(state.cameras[camera].recordStatus, 0u);
    EXPECT_EQ(state.cameras[camera].policy.mode, 1);
    const RecordSwitch stop{camera, 0};
    // Emptied so that the wait below counts only what arrives from here on: the reply to the stop
    // and the status the NVR sends by itself.
    sink.results.clear();
    EXPECT_EQ(ResultOf<ControlRecordReply>(41, ControlRecordRequest{1, &stop}), 0u);
    EXPECT_EQ(state.cameras[camera].recordStatus, 0x200u);
    EXPECT_EQ(state.cameras[camera].policy.mode, 1);
    // The NVR tells of the change unasked; the status arrives with no request behind it.
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return sink.results.size() >= 2; }, kWait));
    EXPECT_EQ(sink.results.back().header.CommandID, 81);
    // No request belongs to this result, which shows as request code 0.
    EXPECT_EQ(sink.results.back().requestCode, 0);
    EXPECT_TRUE(sink.results.back().parsed);

    std::map<uint32_t, CameraStatusEntry> states;
    // A count of 0 with no IDs asks for all cameras, as the size check below confirms.
    Exchange(80, CameraStatusRequest{0, nullptr}, [&](const NVRCmdHeader&, const void* reply) {
        const auto* r = static_cast<const CameraStatusReply*>(reply);
        ASSERT_NE(r, nullptr);
        for (uint32_t i = 0; i < r->Count; ++i) states[r->Entries[i].CameraID] = r->Entries[i];
    });
    ASSERT_EQ(states.size(), state.cameras.size());
    EXPECT_EQ(states[camera].RecordState, state.cameras[camera].recordStatus);
    EXPECT_EQ(states[camera].ValidFlags, state.cameras[camera].statusFlags);
    EXPECT_EQ(states[camera].Online, state.cameras[camera].online);
}

// Changes settings one command at a time, then reads them back in the system information reply,
// together with figures that come straight from the simulated state.
TEST_F(SimExchange, SystemInformationAndSettings) {
    LogIn();
    // Item 5 is the media port and item 1 the user limit, as the fields read back below show.
    const SysInfoItem items[] = {{5, 9900}, {1, 32}};
    EXPECT_EQ(ResultOf<SetSysInfoReply>(52, SetSysInfoRequest{2, items}), 0u);
    SetNVRNameRequest name{};
    // The field has a fixed size and was zeroed, so four characters are enough and the rest reads
    // as the terminator.
    std::memcpy(name.Bytes, "hall", 4);
    EXPECT_EQ(ResultOf<SetNVRNameReply>(76, name), 0u);
    const std::string account = "dsuser", password = Base64EncodeString("dspass");
    EXPECT_EQ(ResultOf<SetDSVRInfoReply>(54, SetDSVRInfoRequest{0x7F000007, 6, Bytes(account),
                                                                  static_cast<uint8_t>(password.size()), Bytes(password)}),
              0u);
    Exchange(50, EmptyRequest{}, [&](const NVRCmdHeader&, const void* reply) {
        const auto* info = static_cast<const NVRSystemInfo*>(reply);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(info->Name)), "hall");
        EXPECT_EQ(Str(info->Serial, 20), state.system.serial);
        EXPECT_EQ(info->MediaPort, 9900u);
        EXPECT_EQ(info->UserLimit, 32u);
        EXPECT_EQ(info->DSVRAddress, 0x7F000007u);
        EXPECT_EQ(Str(info->Account, info->AccountLength), account);
        // The password comes back in the Base64 form in which it was sent.
        EXPECT_EQ(Str(info->Password, info->PasswordLength), password);
        EXPECT_EQ(info->CamerasInUse, state.cameras.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(info->DeviceCode)), state.system.deviceCode);
        EXPECT_EQ(info->HasOnvif, 1);
        EXPECT_EQ(info->OnvifInUse, state.OnvifInUse());
        EXPECT_EQ(info->Capabilities, state.system.capabilities);
        EXPECT_EQ(info->AnalysisCameras, state.system.analysisCameras);
        EXPECT_EQ(info->HasForwarding, 1);
        EXPECT_EQ(info->ForwardPort1, state.system.forwarding[1]);
    });
    Exchange(98, EmptyRequest{}, [&](const NVRCmdHeader&, const void* reply) {
        const auto* figures = static_cast<const NVRSystemFigures*>(reply);
        ASSERT_NE(figures, nullptr);
        EXPECT_EQ(figures->CpuLoad, state.system.cpuLoad);
        // Fatal, because the second interface is read next.
        ASSERT_EQ(figures->InterfaceCount, state.system.interfaces.size());
        EXPECT_EQ(figures->Interfaces[1].Bandwidth, state.system.interfaces[1].second);
        EXPECT_EQ(figures->DiskFree, state.system.diskFree);
        EXPECT_EQ(figures->Uptime, state.system.uptime);
        EXPECT_STREQ(reinterpret_cast<const char*>(figures->Version), state.system.version.c_str());
        EXPECT_EQ(figures->HasTemperatures, 1u);
        EXPECT_EQ(figures->CpuTemperature, state.system.temperatures[1]);
    });
    EXPECT_EQ(ResultOf<SysCmdReply>(122, SysCmdRequest{kSysCmdReboot, 0, nullptr}), 0u);
    // The simulated NVR notes the command and carries on; the connection is used again right
    // after.
    EXPECT_EQ(state.system.lastSysCmd, kSysCmdReboot);

    ModifyAdminPWDRequest newPassword{};
    // The new password travels as Base64, but logging in uses the plain text in the digest, so the
    // two logins below also show that the NVR decoded it.
    const std::string encoded = Base64EncodeString("n3w-pass");
    std::memcpy(newPassword.Bytes, encoded.data(), encoded.size());
    EXPECT_EQ(ResultOf<ModifyAdminPWDReply>(82, newPassword), 0u);
    // The old password must stop working as soon as the change is confirmed.
    EXPECT_FALSE(client->LogIn("123456"));
    EXPECT_TRUE(client->LogIn("n3w-pass"));
}

// Runs the same command against four kinds of faulty answer. A wrong client ID or segment index is
// traced and dropped, a truncated reply reaches the sink unparsed, and a missing one leaves
// neither trace nor result.
TEST_F(SimExchange, FaultyRepliesAreRefusedOrArriveEmpty) {
    LogIn();
    std::vector<std::string> traces;
    const EmptyRequest empty;
    // The previous hook is kept and put back at the end, because this one refers to a local
    // vector.
    const auto previous = SetNVRCmdTraceHook([&](const std::string& t) { traces.push_back(t); });
    struct Case {
        void (*arm)(nvrsim::SimFaults&);
        std::string trace;
        bool reachesSink;
    } cases[] = {
        {[](nvrsim::SimFaults& f) { f.wrongClientId = true; }, "ReceiveData ClientID Err", false},
        {[](nvrsim::SimFaults& f) { f.segmentIndexZero = true; }, "ReceiveData Segment Err", false},
        {[](nvrsim::SimFaults& f) { f.truncateReply = true; }, "", true},
        {[](nvrsim::SimFaults& f) { f.noAnswer = true; }, "", false},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that faults do not add up.
        nvr.faults = {};
        c.arm(nvr.faults);
        traces.clear();
        sink.results.clear();
        const size_t before = server->PacketsReceived();
        ASSERT_NE(client->SendCmd(50, &empty, AUTO), 0);
        // Waits for what the case expects: the packet at the NVR in each case, plus a result or a
        // trace where the row names one. For the silent case the packet is the only sign.
        ASSERT_TRUE(platform::ProcessEventsUntil(
            [&] { return server->PacketsReceived() > before && (!c.reachesSink || !sink.results.empty()) && (c.trace.empty() || !traces.empty()); },
            kWait));
        Rest();  // anything else in flight
        EXPECT_EQ(sink.results.size(), c.reachesSink ? 1u : 0u) << c.trace;
        if (c.reachesSink) {
            // The header was good, so the sink hears of the reply, but with no parsed content.
            EXPECT_FALSE(sink.results[0].parsed);
        }
        // Compares the whole list, so an additional trace fails the case as well.
        EXPECT_EQ(traces, c.trace.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.trace});
    }
    SetNVRCmdTraceHook(previous);
}

// Uses an endpoint and sink of its own beside the fixture's TCP client, which stays connected but
// does not log in.
TEST_F(SimExchange, TheSameExchangeOverUdp) {
    NetEndpoint udp(NET_MODE_UDP);
    RecordingSink udpSink;
    udp.SetSink(&udpSink);
    ASSERT_TRUE(udp.Connect(rivozor::test::LoopbackAddressValue(0), server->UdpPort()));
    // Login steps go to onLogin and not to the sink, so the first result below is already the
    // group list.
    ASSERT_TRUE(udp.LogIn(state.adminPassword));
    const EmptyRequest empty;
    const uint16_t id = udp.SendCmd(5, &empty, AUTO);
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return !udpSink.results.empty(); }, kWait));
    EXPECT_EQ(udpSink.results[0].header.TransactionID, id);
    EXPECT_EQ(udpSink.results[0].header.CommandID, 6);
    EXPECT_TRUE(udpSink.results[0].parsed);
}

TEST_F(SimExchange, DeletingAGroupTakesItsSubTreeUnlessACameraIsInIt) {
    // Each group is given as ID, parent and name. Group 3 lies in 2, while 5 lies in 4, which lies
    // in 1. A camera is then put into 5, two levels below 1.
    state.groups[3] = {3, 2, "inner"};
    state.groups[4] = {4, 1, "busy"};
    state.groups[5] = {5, 4, "busy-inner"};
    state.cameras.begin()->second.group = 5;
    LogIn();
    const uint32_t busy[] = {4};
    // The camera is in the inner group, not in the one named, and still the deletion is refused as
    // a whole: both groups remain.
    EXPECT_EQ(ResultOf<DeleteGroupReply>(17, DeleteGroupRequest{1, busy}), nvrsim::kSimBadRequest);
    EXPECT_EQ(state.groups.count(4) + state.groups.count(5), 2u);
    const uint32_t lobby[] = {2};
    EXPECT_EQ(ResultOf<DeleteGroupReply>(17, DeleteGroupRequest{1, lobby}), 0u);
    // Group 3 was not named in the request and goes with its parent.
    EXPECT_EQ(state.groups.count(2) + state.groups.count(3), 0u);
    // A camera may go to the root, which is no entry of the group list.
    const uint32_t camera[] = {state.cameras.begin()->first};
    EXPECT_EQ(ResultOf<MoveCameraReply>(21, MoveCameraRequest{0, 1, camera}), 0u);
    EXPECT_EQ(state.cameras.begin()->second.group, 0u);
}

// Knobs are set per command code and stay in force until replaced, so the one for code 11 is
// cleared before each new use.
TEST_F(SimExchange, CommandKnobsRefuseSilenceRenameAndCutReplies) {
    state.AddSampleCameras(10);
    LogIn();
    const std::string name = "kept";
    const AddGroupRequest add{1, 4, Bytes(name)};
    const size_t groups = state.groups.size();

    nvr.knobs[11].refuseWith = 77;
    EXPECT_EQ(ResultOf<AddGroupReply>(11, add), 77u);
    // A refusal must not carry out the command as well.
    EXPECT_EQ(state.groups.size(), groups);

    nvr.knobs[11] = {};
    nvr.knobs[11].replyCode = 14;
    // The reply has another code but still carries the request's transaction ID, by which Exchange
    // finds it.
    Exchange(11, add, [](const NVRCmdHeader& h, const void*) { EXPECT_EQ(h.CommandID, 14); });

    nvr.knobs[11] = {};
    nvr.knobs[11].unanswered = true;
    // Taken before sending; the rise in the packet count is the only proof that the request
    // arrived, since no answer comes.
    const size_t before = server->PacketsReceived();
    sink.results.clear();
    ASSERT_NE(client->SendCmd(11, &add, AUTO), 0);
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return server->PacketsReceived() > before; }, kWait));
    // Gives a late answer the chance to arrive before the sink is found empty.
    Rest();
    EXPECT_TRUE(sink.results.empty());

    nvr.knobs[7].recordsPerSegment = 4;
    size_t cameras = 0;
    const int segments = Exchange(7, GetCameraListRequest{0}, [&](const NVRCmdHeader&, const void* reply) {
        ASSERT_NE(reply, nullptr);
        const auto count = static_cast<const GetCameraListReply*>(reply)->Count;
        EXPECT_LE(count, 4u);
        cameras += count;
    });
    EXPECT_EQ(cameras, state.cameras.size());
    // Division rounded up: 12 cameras give 15 / 4 = 3 segments, 13 give 16 / 4 = 4.
    EXPECT_EQ(segments, static_cast<int>((state.cameras.size() + 3) / 4));

    // A deletion's reply without its third word, and one shorter than two words.
    const uint32_t ids[] = {state.cameras.begin()->first};
    // Eight bytes hold the result and the count. The flag that would follow reads as 0, and the
    // reply still counts as parsed.
    nvr.knobs[25].payloadBytes = 8;
    Exchange(25, DeleteCameraRequest{1, ids}, [](const NVRCmdHeader&, const void* reply) {
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(static_cast<const DeleteCameraReply*>(reply)->HasOnvifInUse, 0);
    });
    nvr.knobs[25].payloadBytes = 6;
    // Six bytes end inside the second word, so the reply is refused, but its segment is still
    // reported, with a null pointer. The same ID is sent again because only the length of the
    // answer matters here.
    Exchange(25, DeleteCameraRequest{1, ids}, [](const NVRCmdHeader&, const void* reply) { EXPECT_EQ(reply, nullptr); });
}
