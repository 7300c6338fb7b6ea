// Runs inside scripts/netlab (one link, three peer addresses): the hub finds, connects and logs in
// to three simulated NVRs (nvrsim --lab) and tells its listeners. The hub's waits run on a
// virtual clock; the NVRs answer in real time.
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "HubEventRecorder.h"
#include "LabSim.h"
#include "SystemCodecs.h"
#include "TLib/Base64.h"

#include "platform/net/Network.h"
#include "platform/net/destination_guard.h"
#include "platform/time/clock.h"
#include "platform/windows/event_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

namespace {

using hubtest::HubEvent;
using hubtest::HubEventRecorder;
using labtest::Ip;
using labtest::LabSim;
using labtest::Words;

class HubLab : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("RIVOZOR_LAB_PEER_NS"))
            GTEST_SKIP() << "runs only inside scripts/netlab";
        peers_ = Words("RIVOZOR_LAB_PEER_ADDRS");
        ASSERT_GE(peers_.size(), 3u) << "needs scripts/netlab run --peers 3";
        platform::EnableDestinationGuard([](const std::string& message) { ADD_FAILURE() << message; });
        NetworkInit();
    }
    void TearDown() override
    {
        if (std::getenv("RIVOZOR_LAB_PEER_NS"))
            NetworkFini();
    }

    static bool WaitFor(const std::function<bool()>& done, uint32_t ms = 8000)
    {
        return platform::ProcessEventsUntil(done, ms);
    }

    std::vector<std::string> peers_;
};

// The hub, writing down the address of each NVR its search tells it of, found again or not.
class FindingHub : public CNVRCommand {
public:
    std::vector<uint32_t> found;
    void OnNVRFound(uint32_t id) override
    {
        if (const NVRRecord* record = GetSearch() != nullptr ? GetSearch()->GetRecord(id) : nullptr)
            found.push_back(record->IP);
        CNVRCommand::OnNVRFound(id);
    }
};

int CountOf(const HubEventRecorder& recorder, const std::string& name, CNVRCmdIntra* intra)
{
    return static_cast<int>(std::count_if(recorder.events.begin(), recorder.events.end(),
                                          [&](const HubEvent& e) { return e.name == name && e.intra == intra; }));
}

TEST_F(HubLab, ThreeNVRsFoundLoggedInDroppedSilencedAndOneComingLater)
{
    // The third answers nothing until it comes up later.
    LabSim sim({peers_[0], peers_[1], peers_[2] + ",silent=on"});
    ASSERT_TRUE(sim.Ready());
    platform::VirtualClock clock;
    FindingHub hub;
    HubEventRecorder recorder(hub);
    // Logs in once an NVR connects, as the password dialog would: the second with a wrong password.
    recorder.onEvent = [&](const HubEvent& e) {
        if (e.name == "Connect" && e.result == 0 && !e.intra->IsLoggedIn())
            e.intra->Login(e.intra->GetIP() == Ip(peers_[1]) ? "wrong" : "admin");
        // A removed NVR's endpoint still answers while the listeners hear of it.
        if (e.name == "Remove") {
            EXPECT_EQ(e.intra->GetIP(), Ip(peers_[1]));
        }
    };
    hub.Start();
    ASSERT_TRUE(WaitFor([&] { return recorder.Count("Append") == 2; }));
    CNVRCmdIntra* first = nullptr;
    CNVRCmdIntra* second = nullptr;
    for (CNVRCmdIntra* nvr : hub.GetNVRList())
        (nvr->GetIP() == Ip(peers_[0]) ? first : second) = nvr;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->GetIP(), Ip(peers_[1]));
    for (CNVRCmdIntra* nvr : {first, second}) {
        EXPECT_EQ(CountOf(recorder, "Append", nvr), 1);
        EXPECT_EQ(nvr->SetSink(&hub), &hub);  // the hub hears every reply of every endpoint
    }

    // A login: Auth 0 at once followed by ImageInfo; a wrong password: Auth 5 alone.
    ASSERT_TRUE(WaitFor([&] { return CountOf(recorder, "Auth", first) == 1 && CountOf(recorder, "Auth", second) == 1; }));
    const auto auth = std::find(recorder.events.begin(), recorder.events.end(), HubEvent{"Auth", 0, first});
    ASSERT_NE(auth, recorder.events.end());
    ASSERT_NE(auth + 1, recorder.events.end());
    EXPECT_EQ(*(auth + 1), (HubEvent{"ImageInfo", 0, first}));
    EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), HubEvent{"Auth", 5, second}), recorder.events.end());
    EXPECT_EQ(CountOf(recorder, "ImageInfo", second), 0);

    hub.SetActiveNVR(first, 1, true);

    // Another NVR's connection drops: nothing from the hub until it connects again.
    recorder.events.clear();
    sim.Command("drop " + peers_[1]);
    ASSERT_TRUE(WaitFor([&] { return CountOf(recorder, "Connect", second) >= 1; }));
    EXPECT_EQ(recorder.Count("SystemInfo"), 0);

    // The active NVR's password changes; its search answer carries the new one from then on.
    ModifyAdminPWDRequest change{};
    const std::string fresh = Base64EncodeString("n3w-pass");
    std::memcpy(change.Bytes, fresh.data(), fresh.size());
    uint32_t changed = 0xFFFFFFFF;
    recorder.onReply = [&] {
        const NVRLastReply& r = hub.LastReply;
        if (r.Connection == first && r.RequestCommandID == 82 && r.ReplyCommandID == 83 && r.Reply != nullptr)
            changed = static_cast<const ModifyAdminPWDReply*>(r.Reply)->Result;
    };
    ASSERT_NE(first->SendCmd(82, &change, AUTO), 0);
    ASSERT_TRUE(WaitFor([&] { return changed == 0; }));

    // The active NVR's connection drops: SystemInfo; found again, it reconnects and logs in by
    // itself, with the password of the answer that found it.
    recorder.events.clear();
    sim.Command("drop " + peers_[0]);
    ASSERT_TRUE(WaitFor([&] { return recorder.Count("SystemInfo") == 1; }));
    ASSERT_TRUE(WaitFor([&] { return CountOf(recorder, "ImageInfo", first) == 1; }));
    EXPECT_EQ(CountOf(recorder, "Auth", first), 1);
    EXPECT_EQ(first->GetState(), 1);

    // A silenced NVR is removed 30 s after its connection went, its endpoint alive meanwhile.
    recorder.events.clear();
    sim.Command("silent " + peers_[1] + " on");
    ASSERT_TRUE(WaitFor([&] { return second->GetState() != 1; }));
    clock.Advance(29999);
    EXPECT_EQ(recorder.Count("Remove"), 0);
    clock.Advance(1);
    EXPECT_EQ(recorder.Count("Remove"), 1);
    EXPECT_EQ(CountOf(recorder, "Remove", second), 1);
    EXPECT_EQ(hub.GetNVRList(), std::vector<CNVRCmdIntra*>{first});

    // The third comes up later: announced once, however often the search finds it. (An answer
    // the silenced NVR gave before it fell silent may still bring it back meanwhile.)
    const auto thirdAppends = [&] {
        return std::count_if(recorder.events.begin(), recorder.events.end(), [&](const HubEvent& e) {
            return e.name == "Append" && e.intra->GetIP() == Ip(peers_[2]);
        });
    };
    const auto thirdFound = [&] { return std::count(hub.found.begin(), hub.found.end(), Ip(peers_[2])); };
    sim.Command("silent " + peers_[2] + " off");
    hub.SearchNow();
    ASSERT_TRUE(WaitFor([&] { return thirdAppends() == 1; }));
    // Found again by the next search, the hub hears of it as of any NVR found: a second
    // announcement would come with that. (A search tells of an NVR once, however often it answers.)
    const auto foundBefore = thirdFound();
    hub.SearchNow();
    ASSERT_TRUE(WaitFor([&] { return thirdFound() > foundBefore; })) << "the search did not find the third NVR again";
    EXPECT_EQ(thirdAppends(), 1);
    const auto list = hub.GetNVRList();
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](CNVRCmdIntra* n) { return n->GetIP() == Ip(peers_[2]); }), 1);
    hub.Stop();
}

}  // namespace
