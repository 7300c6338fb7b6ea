// The hub's setters: what each stores and which events it fires.
#include "CNVRCommand.h"
#include "HubEventRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using hubtest::HubEventRecorder;
using Names = std::vector<std::string>;

// Addresses with no object behind them. The rows compare them by value alone, and the hub calls
// made here must not read through them.
CNVRCmdIntra* const kNvrA = reinterpret_cast<CNVRCmdIntra*>(0x1000);
CNVRCmdIntra* const kNvrB = reinterpret_cast<CNVRCmdIntra*>(0x2000);

// Each row runs on its own hub: before sets the scene, act makes the calls under test, events
// lists what those must fire, and check looks at the stored fields. Both before and check may be
// null.
TEST(HubSetters, Table)
{
    struct Case {
        const char* name;
        std::function<void(CNVRCommand&)> before;
        std::function<void(CNVRCommand&)> act;
        Names events;
        std::function<void(const CNVRCommand&)> check;
    };
    const Case cases[] = {
        {"the current NVR and mode fire nothing, not even PreActive",
         [](CNVRCommand& h) { h.SetActiveNVR(kNvrA, 1, false); },
         [](CNVRCommand& h) { h.SetActiveNVR(kNvrA, 1, true); }, {},
         [](const CNVRCommand& h) { EXPECT_EQ(h.ActiveNVR, kNvrA); }},
        {"announced change: PreActive then Active",
         nullptr, [](CNVRCommand& h) { h.SetActiveNVR(kNvrA, 1, true); }, {"PreActive", "Active"},
         [](const CNVRCommand& h) {
             EXPECT_EQ(h.ActiveNVR, kNvrA);
             EXPECT_EQ(h.AccessMode, 1);
         }},
        {"unannounced change: Active only",
         [](CNVRCommand& h) { h.SetActiveNVR(kNvrA, 1, false); },
         [](CNVRCommand& h) { h.SetActiveNVR(nullptr, 0, false); }, {"Active"},
         [](const CNVRCommand& h) {
             // A null NVR with mode 0 is stored as a change, so this pair puts the hub back to its
             // starting values.
             EXPECT_EQ(h.ActiveNVR, nullptr);
             EXPECT_EQ(h.AccessMode, 0);
         }},
        {"mode 5 fires both events and changes neither",
         [](CNVRCommand& h) { h.SetActiveNVR(kNvrA, 1, false); },
         [](CNVRCommand& h) { h.SetActiveNVR(kNvrB, 5, true); }, {"PreActive", "Active"},
         [](const CNVRCommand& h) {
             // The events look like those of a change that was taken, so only the fields show the
             // refusal: kNvrB and 5 are dropped together and the earlier pair stays.
             EXPECT_EQ(h.ActiveNVR, kNvrA);
             EXPECT_EQ(h.AccessMode, 1);
         }},
        {"same NVR, other mode",
         [](CNVRCommand& h) { h.SetActiveNVR(kNvrA, 1, false); },
         [](CNVRCommand& h) { h.SetActiveNVR(kNvrA, 2, false); }, {"Active"},
         [](const CNVRCommand& h) { EXPECT_EQ(h.AccessMode, 2); }},
        {"page 19 from 3 keeps 3 and fires",
         [](CNVRCommand& h) { h.SetActivePage(3); }, [](CNVRCommand& h) { h.SetActivePage(19); },
         {"SetActive"}, [](const CNVRCommand& h) { EXPECT_EQ(h.ActivePage, 3); }},
        {"page 3 from 3 fires nothing",
         [](CNVRCommand& h) { h.SetActivePage(3); }, [](CNVRCommand& h) { h.SetActivePage(3); }, {},
         [](const CNVRCommand& h) { EXPECT_EQ(h.ActivePage, 3); }},
        {"page 18 is stored",
         nullptr, [](CNVRCommand& h) { h.SetActivePage(18); }, {"SetActive"},
         [](const CNVRCommand& h) { EXPECT_EQ(h.ActivePage, 18); }},
        {"page -1 is not stored but fires",
         nullptr, [](CNVRCommand& h) { h.SetActivePage(-1); }, {"SetActive"},
         [](const CNVRCommand& h) { EXPECT_EQ(h.ActivePage, 0); }},
        {"camera-add page 7 stored, 8 not",
         nullptr,
         [](CNVRCommand& h) {
             h.SetCamAddPage(7);
             h.SetCamAddPage(8);
             // The field ends at 7 whether or not 8 was stored, so the event count carries the
             // proof: had 8 been stored, this call would be a change too and should fire a third
             // event.
             h.SetCamAddPage(7);
         },
         {"CamAddActive", "CamAddActive"}, [](const CNVRCommand& h) { EXPECT_EQ(h.CamAddPage, 7); }},
        {"count mode 1 twice fires twice",
         nullptr,
         [](CNVRCommand& h) {
             h.SetCamAddNum(1);
             // A repeated value still fires here, unlike SetActivePage, where 3 after 3 is silent.
             h.SetCamAddNum(1);
         },
         {"CamAddNumActive", "CamAddNumActive"}, [](const CNVRCommand& h) { EXPECT_EQ(h.CamAddNum, 1); }},
        {"count mode 3 is not stored but fires",
         [](CNVRCommand& h) { h.SetCamAddNum(2); }, [](CNVRCommand& h) { h.SetCamAddNum(3); },
         {"CamAddNumActive"}, [](const CNVRCommand& h) { EXPECT_EQ(h.CamAddNum, 2); }},
        {"NotifySystemInfo", nullptr, [](CNVRCommand& h) { h.NotifySystemInfo(); }, {"SystemInfo"}, nullptr},
        {"another NVR's connection closes: nothing",
         [](CNVRCommand& h) { h.SetActiveNVR(kNvrA, 1, false); },
         [](CNVRCommand& h) { h.OnConnectionClosed(1, kNvrB); }, {}, nullptr},
        {"the active NVR's connection closes: SystemInfo",
         [](CNVRCommand& h) { h.SetActiveNVR(kNvrA, 1, false); },
         [](CNVRCommand& h) { h.OnConnectionClosed(1, kNvrA); }, {"SystemInfo"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNVRCommand hub;
        if (c.before)
            c.before(hub);
        // Attached once before has run, so the setup's own events stay out of the list. In the
        // unannounced row the setup would otherwise add a second Active.
        HubEventRecorder recorder(hub);
        c.act(hub);
        EXPECT_EQ(recorder.Names(), c.events);
        if (c.check)
            c.check(hub);
    }
}

TEST(HubSetters, StartsEmptyWithTheAbilityDefaults)
{
    CNVRCommand hub;
    EXPECT_EQ(hub.ActiveNVR, nullptr);
    EXPECT_EQ(hub.AccessMode, 0);
    EXPECT_EQ(hub.ActivePage, 0);
    EXPECT_EQ(hub.CamAddPage, 0);
    EXPECT_EQ(hub.CamAddNum, 0);
    EXPECT_FALSE(hub.UpdateInProgress);
    EXPECT_EQ(hub.LastReply.Connection, nullptr);
    // Two ability fields start nonzero while the capacity starts at zero, so clearing the record
    // to zeros would not restore this state.
    EXPECT_EQ(hub.NVRAbility.BitRateLimit, 4000u);
    EXPECT_EQ(hub.NVRAbility.MediaPort, 9800);
    EXPECT_EQ(hub.NVRAbility.CameraCapacity, 0u);
}

// A listener that changes the page from inside OnSetActive: the nested event reaches everyone,
// and the outer broadcast finishes after it.
TEST(HubSetters, SetterCalledFromAListenerNests)
{
    CNVRCommand hub;
    HubEventRecorder first(hub);
    // The test for page 1 ends the recursion: when the nested event arrives the page is already 2.
    // It also needs the setter to store before it broadcasts, or the nested call would not be
    // made.
    first.onEvent = [&](const hubtest::HubEvent& e) {
        if (e.name == "SetActive" && hub.ActivePage == 1)
            hub.SetActivePage(2);
    };
    hub.SetActivePage(1);
    EXPECT_EQ(first.Count("SetActive"), 2);
    // 2 and not 1 means the outer call does not write its own value again once its broadcast is
    // over.
    EXPECT_EQ(hub.ActivePage, 2);
}

}  // namespace
