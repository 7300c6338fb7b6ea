// The hub with NVRs added by address on 127.x: what the listeners hear, what the hub keeps,
// LastReply field by field, and the four requests that fill the camera model.
#include "ApplySelectionReply.h"
#include "CNVRCameraList.h"
#include "CameraCodecs.h"
#include "RecordingCodecs.h"
#include "FirmwareCodecs.h"
#include "HubLanguage.h"
#include "HubLoopbackFixture.h"
#include "SystemCodecs.h"
#include "TLib/Base64.h"
#include "TLib/DeviceId.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>

namespace {

using hubtest::HubEvent;
using hubtest::HubOnLoopback;
using Names = std::vector<std::string>;
// The request body for commands 5 and 50, which are sent here without parameters.
const EmptyRequest kEmpty{};

TEST_F(HubOnLoopback, AddedByAddressRightPassword)
{
    const uint16_t port = StartServer();
    CNVRCmdIntra* added = AddAndLogIn(port, state.adminPassword);
    ASSERT_NE(added, nullptr);
    // AddAndLogIn stops waiting at Auth, so ImageInfo has to arrive together with the successful
    // login; nothing more is waited for here.
    EXPECT_EQ(recorder->Names(), (Names{"Connect", "Auth", "ImageInfo"}));
    EXPECT_EQ(recorder->events[1], (HubEvent{"Auth", 0, added}));
    EXPECT_EQ(recorder->events[2], (HubEvent{"ImageInfo", 0, added}));
    EXPECT_EQ(hub->GetUnicastNVR(), added);
    // Until it is adopted, the endpoint is held only as the hub's unicast NVR. Adoption puts it in
    // the NVR list, and only then do the listeners hear Append.
    EXPECT_EQ(hub->AdoptUnicast(added, 1), 1);
    EXPECT_EQ(recorder->events.back(), (HubEvent{"Append", 0, added}));
    EXPECT_EQ(hub->GetNVRList(), std::vector<CNVRCmdIntra*>{added});
}

// Each way an add can end badly: the listeners are told, the hub holds nothing afterwards, and
// the next add goes ahead.
TEST_F(HubOnLoopback, AddedByAddressFailuresHoldNothing)
{
    const uint16_t port = StartServer();
    // All cases run one after another on the same hub and server, so a case that left something
    // behind would also disturb the next.
    const struct {
        const char* name;
        std::function<CNVRCmdIntra*()> act;
        Names events;
    } cases[] = {
        {"connection refused", [&] { return AddAndLogIn(static_cast<uint16_t>(port + 1), state.adminPassword); },
         {"Connect"}},
        {"wrong password", [&] { return AddAndLogIn(port, "wrong"); }, {"Connect", "Auth"}},
        {"connection dropped before adoption",
         [&] {
             // The login succeeds but the endpoint is not adopted, so when the link drops the hub
             // has to let go of it by itself and report Remove.
             CNVRCmdIntra* added = AddAndLogIn(port, state.adminPassword);
             server->DropLinks();
             Settle([&] { return recorder->Count("Remove") > 0; });
             return added;
         },
         {"Connect", "Auth", "ImageInfo", "Remove"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // AddAndLogIn waits by counting events, so an Auth left from the previous case would end
        // its wait at once.
        recorder->events.clear();
        CNVRCmdIntra* added = c.act();
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(recorder->Names(), c.events);
        // The pointer is only compared, never followed, because the endpoint has been given up by
        // now.
        EXPECT_EQ(recorder->events.back().intra, added);
        if (std::string(c.name) == "connection refused") {
            // Any nonzero result counts as a refused connection; only the wrong password has a
            // fixed result, 5.
            EXPECT_NE(recorder->events[0].result, 0);
        } else if (std::string(c.name) == "wrong password") {
            EXPECT_EQ(recorder->events[1].result, 5);
        }
        EXPECT_EQ(hub->GetUnicastNVR(), nullptr);
        EXPECT_TRUE(hub->GetNVRList().empty());
        platform::ProcessEvents(0);  // given-up endpoints go from the event loop
    }
    recorder->events.clear();
    CNVRCmdIntra* next = AddAndLogIn(port, state.adminPassword);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(recorder->Names(), (Names{"Connect", "Auth", "ImageInfo"}));
}

// Starts each test with one NVR logged in and adopted. The member active is merely that endpoint:
// the hub's own ActiveNVR is set only by the tests that call SetActiveNVR.
class HubReplies : public HubOnLoopback {
protected:
    void SetUp() override
    {
        // The base class installs the handler that logs in when Connect arrives, so it has to run
        // before AddAndLogIn.
        HubOnLoopback::SetUp();
        const uint16_t port = StartServer();
        active = AddAndLogIn(port, state.adminPassword);
        ASSERT_NE(active, nullptr);
        ASSERT_EQ(recorder->Count("ImageInfo"), 1);
        ASSERT_EQ(hub->AdoptUnicast(active, 1), 1);
        // Replies heard while logging in are dropped, so that in the tests index 0 is the first
        // reply to their own request.
        recorder->replies.clear();
    }

    // Sends and waits for the last segment of the answer (or the report of a request given up).
    uint16_t Send(uint16_t code, const void* request)
    {
        // The id returned by SendCmd is what ties a reply to its request; 0 means that nothing was
        // sent.
        const uint16_t id = active->SendCmd(code, request, AUTO);
        EXPECT_NE(id, 0) << code;
        Settle([&] {
            // Segments count from 1, so of three segments only the one with index 3 ends the wait.
            // Replies to other requests are passed over by their id.
            return std::any_of(recorder->replies.begin(), recorder->replies.end(), [&](const NVRLastReply& r) {
                return r.TransactionID == id && r.SegmentIndex == r.SegmentTotal;
            });
        });
        // The id is returned even if the wait ran out, so callers have to check the recorded
        // replies themselves.
        return id;
    }

    // Owned by the hub and not to be used once the hub has stopped.
    CNVRCmdIntra* active = nullptr;
};

TEST_F(HubReplies, LastReplyOfEachSegment)
{
    const GetCameraListRequest request{3};
    const uint16_t id = Send(7, &request);
    // With a single segment the checks on numbering below would prove little, so the camera list
    // has to be long enough to be split.
    ASSERT_GE(recorder->replies.size(), 2u);
    const auto total = static_cast<uint8_t>(recorder->replies.size());
    for (uint8_t k = 0; k < total; ++k) {
        const NVRLastReply& r = recorder->replies[k];
        SCOPED_TRACE(int(k));
        EXPECT_EQ(r.Connection, active);
        EXPECT_EQ(r.TransactionID, id);
        EXPECT_EQ(r.SegmentTotal, total);
        // The first reply, k = 0, carries index 1, and the last carries the total.
        EXPECT_EQ(r.SegmentIndex, k + 1);
        EXPECT_EQ(r.RequestCommandID, 7);
        // The reply's code cannot be worked out from the request's: 7 is answered by 131, while 50
        // is answered by 51.
        EXPECT_EQ(r.ReplyCommandID, 131);
        EXPECT_EQ(r.DeviceID, nvr.deviceId);
        EXPECT_EQ(r.ClientID, nvr.clientId);
        // Pointers live only during the broadcast; that they were set is what can be seen here.
        EXPECT_NE(r.Reply, nullptr);
        EXPECT_NE(r.KeptRequest, nullptr);
    }
}

TEST_F(HubReplies, RequestNeverAnsweredArrivesAfterOneHundredEightySeconds)
{
    nvr.faults.noAnswer = true;
    // Send is not used here, because its wait moves the virtual clock forward and would spoil the
    // exact limit tested below.
    const uint16_t id = active->SendCmd(50, &kEmpty, AUTO);
    ASSERT_NE(id, 0);
    Rest();  // the request has reached the NVR, which keeps quiet
    // One millisecond short of 180000 nothing may be reported, and the next millisecond brings the
    // report. It comes from within Advance, with no run of the event loop in between.
    clock.Advance(179999);
    EXPECT_TRUE(recorder->replies.empty());
    clock.Advance(1);
    ASSERT_EQ(recorder->replies.size(), 1u);
    const NVRLastReply& r = recorder->replies[0];
    EXPECT_EQ(r.Connection, active);
    EXPECT_EQ(r.TransactionID, id);
    EXPECT_EQ(r.RequestCommandID, 50);
    // A request that was given up is told from an answered one by the null Reply and the reply
    // code 0; the request's own code and id are still filled in.
    EXPECT_EQ(r.Reply, nullptr);
    EXPECT_EQ(r.ReplyCommandID, 0);
    EXPECT_EQ(r.SegmentTotal, 0);
    EXPECT_EQ(r.DeviceID, 0u);
}

TEST_F(HubReplies, TruncatedReplyHasNoParsedReply)
{
    nvr.faults.truncateReply = true;
    const uint16_t id = Send(50, &kEmpty);
    ASSERT_EQ(recorder->replies.size(), 1u);
    EXPECT_EQ(recorder->replies[0].TransactionID, id);
    // The code of the reply is known although its body could not be parsed. A handler therefore
    // has to test Reply for null even when the code is the one it expects.
    EXPECT_EQ(recorder->replies[0].ReplyCommandID, 51);
    EXPECT_EQ(recorder->replies[0].Reply, nullptr);
}

// A listener runs a modal loop inside OnCommandReply; the reply to a second request arrives in
// it and is broadcast again; listeners detach before and during that nested broadcast.
// Nobody detached is called afterwards, everyone else in address order.
TEST_F(HubReplies, ModalLoopInsideAReplyWithNestedRepliesAndDetaches)
{
    struct Listener : CNVRCommandSink {
        std::function<void(Listener&)> during;
        std::vector<std::pair<int, uint16_t>>* log = nullptr;
        CNVRCommand* hub = nullptr;
        int id = 0;
        void OnCommandReply() override
        {
            // The id is logged before the callback runs, because a nested broadcast overwrites
            // LastReply.
            log->emplace_back(id, hub->LastReply.TransactionID);
            if (during)
                during(*this);
        }
    };
    std::vector<std::pair<int, uint16_t>> log;
    std::array<Listener, 3> listeners;
    // Elements of an array lie at rising addresses, so calling in address order means calling 0, 1
    // and 2 in turn.
    for (int i = 0; i < 3; ++i) {
        listeners[i].id = i;
        listeners[i].log = &log;
        listeners[i].hub = hub.get();
        hub->Advise<CNVRCommandSink>(&listeners[i]);
    }
    uint16_t second = 0;
    bool secondSeen = false;
    // The listener running the loop detaches itself first: the nested walk finds its entry
    // detached while the outer walk stands on it.
    listeners[0].during = [&](Listener& self) {
        // second stays 0 until the nested request has been sent, which keeps the loop from being
        // started twice.
        if (second != 0)
            return;
        hub->Unadvise<CNVRCommandSink>(&self);
        second = active->SendCmd(50, &kEmpty, AUTO);
        ASSERT_NE(second, 0);
        // This runs inside the broadcast of the first reply, so the second reply is broadcast
        // while the outer walk is still under way.
        ASSERT_TRUE(platform::ProcessEventsUntil([&] { return secondSeen; }, 5000));
    };
    listeners[1].during = [&](Listener& self) {
        // Only the nested reply makes this listener act. It then removes itself and listener 2,
        // which the nested walk has not yet reached.
        if (hub->LastReply.TransactionID != second)
            return;
        secondSeen = true;
        hub->Unadvise<CNVRCommandSink>(&self);
        hub->Unadvise<CNVRCommandSink>(&listeners[2]);
    };
    const uint16_t first = active->SendCmd(50, &kEmpty, AUTO);
    ASSERT_TRUE(Settle([&] { return secondSeen; }));
    platform::ProcessEvents(0);
    // The listeners are local and the hub lives longer, so none may stay attached. Detaching one
    // that is already detached has to do no harm.
    for (auto& l : listeners)
        hub->Unadvise<CNVRCommandSink>(&l);
    using Call = std::pair<int, uint16_t>;
    // Listener 0 hears the first reply, detaches and waits; listener 1 hears the second and
    // detaches itself and listener 2. When the outer walk goes on with the first reply, both are
    // gone, so two calls are all there is.
    EXPECT_EQ(log, (std::vector<Call>{{0, first}, {1, second}}));
}

// A reply of an NVR that is not the active one is broadcast like any other, naming its NVR.
TEST_F(HubReplies, AnotherNVRsReplyIsBroadcastToo)
{
    // Makes the first NVR the active one, so that the second is certain not to be.
    hub->SetActiveNVR(active, 1, false);
    nvrsim::SimNvrState otherState = nvrsim::SimNvrState::Sample();
    nvrsim::SimNvr otherNvr{otherState};
    // Both NVRs start from the same sample, so a device id of its own is needed to show whose
    // reply arrived.
    otherNvr.deviceId = 0x00BEEF01;
    nvrsim::SimNvrServer otherServer(otherNvr);
    const uint16_t port = otherServer.StartTcp(0);
    ASSERT_EQ(otherServer.StartUdp(port), port);
    // The events of the first login must go, or the wait for the second login would end at once.
    recorder->events.clear();
    CNVRCmdIntra* other = AddAndLogIn(port, otherState.adminPassword);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(recorder->Count("ImageInfo"), 1);
    ASSERT_EQ(hub->AdoptUnicast(other, 1), 1);
    recorder->replies.clear();
    const uint16_t id = other->SendCmd(50, &kEmpty, AUTO);
    ASSERT_TRUE(Settle([&] { return !recorder->replies.empty(); }));
    EXPECT_EQ(recorder->replies[0].Connection, other);
    EXPECT_NE(recorder->replies[0].Connection, hub->ActiveNVR);
    EXPECT_EQ(recorder->replies[0].TransactionID, id);
    EXPECT_EQ(recorder->replies[0].DeviceID, 0x00BEEF01u);
    EXPECT_NE(recorder->replies[0].Reply, nullptr);
    // The second server and its NVR are local and are destroyed before the fixture stops the hub,
    // so the hub's connections are ended here first.
    hub->Stop();
}

// After the password change the page that knows the new password stores it in the endpoint;
// the firmware upload then sends the new one and the NVR takes it.
TEST_F(HubReplies, NewAdminPasswordIsKeptAndAcceptedByTheUpload)
{
    const std::string fresh = "n3w-pass";
    // The structure is zeroed, so the bytes after the encoded text stay 0. The 8 characters become
    // 12 in Base64.
    ModifyAdminPWDRequest change{};
    const std::string encoded = Base64EncodeString(fresh);
    std::memcpy(change.Bytes, encoded.data(), encoded.size());
    // A value that does not mean success, so that a 0 afterwards proves that the reply came. It is
    // set again before the upload for the same reason.
    uint32_t result = 0xFFFFFFFF;
    recorder->onReply = [&] {
        const NVRLastReply& r = hub->LastReply;
        if (r.RequestCommandID == 82 && r.ReplyCommandID == 83 && r.Reply != nullptr) {
            result = static_cast<const ModifyAdminPWDReply*>(r.Reply)->Result;
            // The endpoint takes the new password only once the NVR has accepted it; after a
            // refusal the old one is still the valid one.
            if (result == 0)
                static_cast<CNVRCmdIntra*>(r.Connection)->SetPassword(fresh);
        }
    };
    Send(82, &change);
    ASSERT_EQ(result, 0u);
    EXPECT_EQ(state.adminPassword, fresh);
    EXPECT_EQ(active->GetPassword(), fresh);

    UpdateImageRequest upload{};
    // Read back from the endpoint and not from the local variable, so the upload depends on what
    // was really stored.
    const std::string sent = Base64EncodeString(active->GetPassword());
    std::memcpy(upload.Password, sent.data(), sent.size());
    // Only the size is announced; the test sends no image data and checks just the answer to the
    // request.
    upload.ImageSize = 4096;
    result = 0xFFFFFFFF;
    recorder->onReply = [&] {
        const NVRLastReply& r = hub->LastReply;
        if (r.RequestCommandID == 124 && r.ReplyCommandID == 125 && r.Reply != nullptr)
            result = static_cast<const UpdateImageReply*>(r.Reply)->Result;
    };
    Send(124, &upload);
    EXPECT_EQ(result, 0u);
}

// The selection page's four requests, handled as it handles them.
TEST_F(HubReplies, FourRequestsFillTheModelAsTheNVRHoldsIt)
{
    // The model names its root when it is built, so the language has to be loaded first.
    hubtest::UseLanguage();
    CNVRCameraList model;
    // One object is passed along with every reply, so it has to live as long as the whole
    // exchange.
    SelectionFill fill;
    hub->SetActiveNVR(active, 1, true);
    std::set<uint16_t> mine;
    std::vector<SelectionReply> outcomes;
    recorder->onReply = [&] {
        const NVRLastReply& r = hub->LastReply;
        // Replies of the active NVR are taken if they answer one of the four requests; code 81 is
        // let in whatever its transaction id.
        if (r.Connection == hub->ActiveNVR && (mine.count(r.TransactionID) || r.ReplyCommandID == 81))
            outcomes.push_back(ApplySelectionReply(*hub, model, fill).Status);
    };
    const GetCameraListRequest cameras{3};
    const CameraStatusRequest states{0, nullptr};
    // The event loop does not run between these calls, so all four ids are in the set before the
    // first answer is handled.
    for (auto [code, request] : {std::pair<uint16_t, const void*>{5, &kEmpty}, {7, &cameras},
                                 {80, &states}, {50, &kEmpty}})
        mine.insert(active->SendCmd(code, request, AUTO));
    // Four different ids, none of them 0, mean that every request went out under an id of its own.
    ASSERT_EQ(mine.size(), 4u);
    ASSERT_FALSE(mine.count(0));
    std::set<uint16_t> finished;
    recorder->onEvent = nullptr;
    // The first handler is copied and wrapped, so a request counts as finished only after its last
    // segment has been applied to the model.
    const auto apply = recorder->onReply;
    recorder->onReply = [&] {
        apply();
        const NVRLastReply& r = hub->LastReply;
        if (r.SegmentIndex == r.SegmentTotal)
            finished.insert(r.TransactionID);
    };
    // Both sets are sorted, as std::includes requires. Other transactions that finish meanwhile do
    // no harm.
    ASSERT_TRUE(Settle([&] { return std::includes(finished.begin(), finished.end(), mine.begin(), mine.end()); }));
    // all_of is true for an empty range, so at least one outcome has to be there.
    ASSERT_FALSE(outcomes.empty());
    EXPECT_TRUE(std::all_of(outcomes.begin(), outcomes.end(), [](SelectionReply s) { return s == SelectionReply::Applied; }));

    // Groups: every one of the NVR's, below its parent.
    for (const auto& [id, g] : state.groups) {
        SCOPED_TRACE(id);
        const NVRGroupRecord stored = model.GetGroupById(id);
        EXPECT_EQ(stored.ID, id);
        EXPECT_EQ(stored.Name, g.name);
        EXPECT_EQ(model.GetParentGroup(id).ID, g.parent);
    }
    // Cameras: all but the three the client skips, with every byte of the digest.
    size_t kept = 0;
    for (const auto& [id, c] : state.cameras) {
        SCOPED_TRACE(id);
        const NVRCameraRecord stored = model.GetCameraById(id);
        const bool skipped = id == 0 || c.serial.size() != 20 || DeviceIdToNumber(c.serial.c_str()) == 0;
        // Asking the model for a camera it does not hold gives a record with id 0, which is how a
        // skipped camera shows.
        EXPECT_EQ(stored.ulCameraIDFromNVR, skipped ? 0u : id);
        if (skipped)
            continue;
        ++kept;
        EXPECT_EQ(stored.GroupID, c.group);
        EXPECT_EQ(stored.Name, c.name);
        EXPECT_EQ(stored.SerialNumber, c.serial);
        // Built from the whole range, because the digest may contain zero bytes that would end a C
        // string early.
        EXPECT_EQ(stored.Password, std::string(c.digest.begin(), c.digest.end()));
        EXPECT_EQ(stored.DeviceNumber, DeviceIdToNumber(c.serial.c_str()));
        EXPECT_EQ(stored.Rtmp2Server, c.rtmp[3]);
        // States as the NVR reported them.
        const CameraStatus* status = model.GetCameraStatus(id);
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->RecordState, c.recordStatus);
        EXPECT_EQ(status->Online, c.online);
        EXPECT_EQ(status->Analysis, c.analysis);
    }
    // Fixes the number left out at three, so the sample must really contain the cameras that are
    // to be skipped.
    EXPECT_EQ(kept, state.cameras.size() - 3);
    EXPECT_EQ(model.CameraListLayout, 3);
    const auto zeros = std::find_if(state.cameras.begin(), state.cameras.end(),
                                    [](const auto& c) { return c.second.digest[0] == 0 && c.second.digest[1] == 0x11; });
    ASSERT_NE(zeros, state.cameras.end());
    // The digest starts with a zero byte, so the length 4 is given explicitly. With ten zeros,
    // 0x33 and a final zero that makes 16 bytes, all of which must survive.
    EXPECT_EQ(model.GetCameraById(zeros->first).Password, std::string("\x00\x11\x00\x22", 4) + std::string(10, '\0') + "\x33" + '\0');

    const NVRSystemAbility& ability = hub->NVRAbility;
    EXPECT_EQ(ability.CameraCapacity, state.system.cameraCapacity);
    EXPECT_EQ(ability.BitRateLimit, state.system.bitRateLimit);
    EXPECT_EQ(ability.MediaPort, state.system.mediaPort);
    EXPECT_EQ(ability.SerialNumber, state.system.serial);
    // The code is kept with the seven zero bytes that follow it, so comparing it with the bare
    // text would fail.
    EXPECT_EQ(ability.DeviceCode, state.system.deviceCode + std::string(7, '\0'));
    EXPECT_EQ(ability.OnvifSupport, 1);
    EXPECT_EQ(ability.OnvifCapacity, state.system.onvifCapacity);
    EXPECT_EQ(ability.Capabilities, state.system.capabilities);
    EXPECT_EQ(ability.AnalysisCameras, state.system.analysisCameras);
    // The endpoint holds the same code as the hub's ability record, trailing zeros included.
    EXPECT_EQ(active->GetDeviceCode(), ability.DeviceCode);
}

}  // namespace
