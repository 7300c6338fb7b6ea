// The ONVIF search sub-page of the camera-add page against nvrsim over TCP: listing, the account
// asked for each new camera, moving a camera the NVR has, and a refresh while a listing arrives.
#include "CDlgInputCamAccount.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRCameraAddOnvifSearch.h"
#include "CNVRCameraList.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TLib/CodePages.h"
#include "textkeys/LangKeys.h"

#include <functional>
#include <memory>

namespace {

using grouptest::WhenPopupOpens;
using pagetest::Language;

// The name is moved into the record first, so the UUID has to be built from c.name: "onvif-nourl"
// gives "urn:uuid:onvif-nourl". Kind 16 is also the byte the page sends with command 78 to ask for
// its listing.
nvrsim::SimFoundCamera Onvif(std::string name, uint32_t ip, std::string url) {
    nvrsim::SimFoundCamera c;
    c.kind = 16;
    c.name = std::move(name);
    c.ip = ip;
    c.uuid = "urn:uuid:" + c.name;
    c.url = std::move(url);
    return c;
}

// The simulated NVR's state decides both what a search finds (settings.found) and which cameras
// the NVR already has (cameras). The tests drive the page through the hub and then compare its
// rows with that state. Command 78 lists, 19 adds and 21 moves a camera.
class OnvifSearchPage : public pagetest::PageFixture, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        // Filled before the base SetUp, so the simulator has the entries before the page asks.
        // onvif-known borrows the URL of the first NVR camera, which is what makes it count as
        // already present.
        auto& found = state.settings.found;
        // Sample: found-a (kind 8, not listed here) and onvif-b.
        found.push_back(Onvif("onvif-known", 0x7F000001, state.cameras.begin()->second.url));
        found.push_back(Onvif("onvif-nourl", 0x7F000003, ""));
        PageFixture::SetUp();
        UseLanguage(GetParam());
        page.Create();
        page.Show(hub, 2);
        Drain();
        // Forgets what the page sent while it was created and shown, so a recorded command 78
        // stems from opening the sub-page.
        nvr.lastPayloads.clear();
        hub.SetCamAddPage(CDlgNVRCameraAdd::kSubPageOnvifSearch);
        Drain();
    }
    void TearDown() override {
        // The page is a member and would otherwise outlive the base TearDown.
        page.Drop();
        PageFixture::TearDown();
    }

    CListCtrlEx& List() { return page->OnvifSearchPage().List(); }
    // Column 1 holds the name. The result is the first match, or -1 if the name is not listed.
    int Row(const std::wstring& name) {
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (List().GetItemText(row, 1) == name) return row;
        return -1;
    }
    // Adds the row, answering each account popup with these texts (none: Cancel); how many came.
    int AddRow(const std::wstring& name, const std::wstring& account, const std::wstring& password) {
        // Counted inside the popup handler, so 0 proves that no account was asked for.
        int asked = 0;
        WhenPopupOpens<CDlgInputCamAccount>([&](CDlgInputCamAccount& popup) {
            ++asked;
            // An empty account stands for Cancel. A caller that expects no popup also passes empty
            // texts, so an unexpected popup adds nothing and still shows up in the count.
            if (account.empty()) {
                popup.EndDialog(IDCANCEL);
                return;
            }
            popup.AccountEdit().SetWindowText(account.c_str());
            popup.PasswordEdit().SetWindowText(password.c_str());
            popup.OnOK();
        }, 200);
        // Index -1 addresses all rows, so this clears the selection before one row is selected.
        // For the same reason the name must be listed: a -1 from Row would select everything.
        List().SetItemState(-1, 0, LVIS_SELECTED);
        List().SetItemState(Row(name), LVIS_SELECTED, LVIS_SELECTED);
        // 1 adds the selected rows, whereas the static page's tests announce 2 to take the whole
        // list. Drain then lets the popup and the NVR's answers run before the count is returned.
        hub.SetCamAddNum(1);
        Drain();
        return asked;
    }
    // Points into the simulator's own state, so the caller sees what the NVR stored and not what
    // the page believes. Null if no camera has the name.
    const nvrsim::SimCamera* NvrCameraByName(const std::string& name) {
        for (const auto& [id, camera] : state.cameras)
            if (camera.name == name) return &camera;
        return nullptr;
    }

    pagetest::PageHolder<CDlgNVRCameraAdd> page;
};

TEST_P(OnvifSearchPage, ListsTheOnvifCamerasColouredByTheirGroup) {
    // count only tells whether command 78 was sent, not how often, since the map keeps one payload
    // per command.
    ASSERT_EQ(nvr.lastPayloads.count(78), 1u);
    EXPECT_EQ(nvr.lastPayloads[78], std::vector<uint8_t>{16});
    // onvif-b, onvif-known and onvif-nourl; found-a is of another kind and stays out.
    EXPECT_EQ(List().GetItemCount(), 3);
    EXPECT_EQ(Row(L"found-a"), -1);
    const int b = Row(L"onvif-b");
    EXPECT_EQ(List().GetItemText(b, 3), L"http://127.0.0.2/onvif/device_service");
    // 0x404080 marks a row whose camera the NVR does not have, 0xC0C0C0 one that it has.
    EXPECT_EQ(List().GetItemColor(b), 0x404080u);
    EXPECT_EQ(List().GetItemColor(Row(L"onvif-known")), 0xC0C0C0u);
    // The NVR's cameras added by address have no URL either: that is no match.
    EXPECT_EQ(List().GetItemColor(Row(L"onvif-nourl")), 0x404080u);
    // Column 4 names the camera's group on the NVR, or says "none" for a camera it does not have.
    EXPECT_EQ(List().GetItemText(Row(L"onvif-nourl"), 4), GetLangText(IDS_NONE));
    Shoot(*page, CDlgNVRCameraAdd::IDD, "onvif-list");
}

TEST_P(OnvifSearchPage, EachNewCameraAsksForAnAccountAndIsAdded) {
    page->SelectGroupInTree(2);
    // The popup came once and was cancelled, so nothing may reach the NVR. The row stays usable
    // for the next attempt.
    EXPECT_EQ(AddRow(L"onvif-b", L"", L""), 1) << "Cancel";
    EXPECT_EQ(NvrCameraByName("onvif-b"), nullptr);
    EXPECT_EQ(AddRow(L"onvif-b", L"admin", L"onvif-pw"), 1);
    const nvrsim::SimCamera* added = NvrCameraByName("onvif-b");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->kind, 16);
    EXPECT_EQ(added->group, 2u);
    EXPECT_EQ(added->account, "admin");
    // Base64 of "onvif-pw".
    EXPECT_EQ(added->accountPassword, "b252aWYtcHc=");
    // onvif-b is a sample camera with a UUID of its own; the Onvif helper would have made
    // "urn:uuid:onvif-b".
    EXPECT_EQ(added->uuid, "urn:uuid:b");
    EXPECT_EQ(added->url, "http://127.0.0.2/onvif/device_service");
    const int row = Row(L"onvif-b");
    EXPECT_EQ(List().GetItemColor(row), 0xC0C0C0u);
    EXPECT_EQ(List().GetItemText(row, 4), L"lobby");
    EXPECT_EQ(hub.NVRAbility.CamerasInUse, state.cameras.size());
    // The model's record keeps the streaming targets the NVR gave the new camera.
    const NVRCameraRecord modelled = CNVRCameraList::Instance().GetCameraByText(added->url, 1);
    EXPECT_EQ(modelled.Rtmp1Server, "rtmp://127.0.0.1/live");
    // The stream name ends in the id the NVR assigned, so the expected text is built from that id.
    EXPECT_EQ(modelled.Rtmp1Stream1, "cam" + std::to_string(added->id));

    // Without URL: added as a new camera, no NVR camera moved.
    const auto before = state.cameras;
    // The one popup shows that the row was treated as new, although some NVR cameras have an empty
    // URL too.
    EXPECT_EQ(AddRow(L"onvif-nourl", L"admin", L"onvif-pw"), 1);
    EXPECT_EQ(nvr.lastPayloads.count(21), 0u);
    ASSERT_NE(NvrCameraByName("onvif-nourl"), nullptr);
    // Walks the copy taken before the add; at() throws if one of those cameras has gone.
    for (const auto& [id, camera] : before)
        EXPECT_EQ(state.cameras.at(id).group, camera.group) << id;
}

TEST_P(OnvifSearchPage, ACameraTheNvrHasIsMovedWithoutAskingOrSkipped) {
    // A reference into the simulator's state, so the group checked at the end is the one the NVR
    // holds after the move.
    nvrsim::SimCamera& known = state.cameras.begin()->second;
    page->SelectGroupInTree(known.group);
    EXPECT_EQ(AddRow(L"onvif-known", L"", L""), 0);
    EXPECT_EQ(nvr.lastPayloads.count(21), 0u) << "already in the group";
    // Picks a group that is sure to differ: 1 if the camera is in group 2, otherwise 2.
    const uint32_t other = known.group == 2 ? 1 : 2;
    page->SelectGroupInTree(other);
    EXPECT_EQ(AddRow(L"onvif-known", L"", L""), 0);
    EXPECT_EQ(nvr.lastPayloads.count(21), 1u);
    EXPECT_EQ(known.group, other);
    EXPECT_EQ(List().GetItemText(Row(L"onvif-known"), 4), Utf8ToWide(model.GetGroupById(other).Name));
}

// Two cameras answering under one URL: the row of the one moved is the one whose camera the NVR
// added, not the first row with that URL.
TEST_P(OnvifSearchPage, AMovedCameraIsTheRowTheNvrAddedUnderItsId) {
    const std::string url = "http://127.0.0.44/onvif/device_service";
    state.settings.found.push_back(Onvif("twin-1", 0x7F00002C, url));
    state.settings.found.push_back(Onvif("twin-2", 0x7F00002D, url));
    // The twins were added after the page had fetched its list, so it is left and opened again to
    // fetch a new one.
    hub.SetCamAddPage(CDlgNVRCameraAdd::kSubPageSearch);
    Drain();
    hub.SetCamAddPage(CDlgNVRCameraAdd::kSubPageOnvifSearch);
    Drain();
    ASSERT_GE(Row(L"twin-1"), 0);
    page->SelectGroupInTree(2);
    EXPECT_EQ(AddRow(L"twin-2", L"admin", L"onvif-pw"), 1);
    ASSERT_NE(NvrCameraByName("twin-2"), nullptr);
    page->SelectGroupInTree(1);
    // No popup this time: the NVR now has twin-2, so the add becomes a move from group 2 to group
    // 1.
    EXPECT_EQ(AddRow(L"twin-2", L"", L""), 0);
    ASSERT_EQ(nvr.lastPayloads.count(21), 1u);
    EXPECT_EQ(NvrCameraByName("twin-2")->group, 1u);
    EXPECT_EQ(List().GetItemText(Row(L"twin-2"), 4), Utf8ToWide(model.GetGroupById(1).Name));
    // A lookup by URL alone would have put the group name into this row.
    EXPECT_EQ(List().GetItemText(Row(L"twin-1"), 4), GetLangText(IDS_NONE));
}

TEST_P(OnvifSearchPage, ARefreshWhileTheListArrivesShowsOnlyTheNewListing) {
    // One record per segment spreads an answer over several pieces. Both refreshes are issued
    // before Drain, so pieces of the first listing can still come in after the second was asked
    // for; if they were kept, there would be more than three rows.
    nvr.knobs[78].recordsPerSegment = 1;
    page->OnvifSearchPage().OnRefresh();
    page->OnvifSearchPage().OnRefresh();
    Drain();
    EXPECT_EQ(List().GetItemCount(), 3);
    for (const wchar_t* name : {L"onvif-b", L"onvif-known", L"onvif-nourl"}) EXPECT_GE(Row(name), 0) << name;
}

TEST_P(OnvifSearchPage, AListingLeftUnansweredIsReportedAfter180Seconds) {
    nvr.knobs[78].unanswered = true;
    const size_t shown = balloons.shown.size();
    page->OnvifSearchPage().OnRefresh();
    // One second short of the limit nothing may be reported; the next step goes to 181 seconds,
    // just past it.
    Advance(179'000);
    EXPECT_EQ(balloons.shown.size(), shown);
    Advance(2'000);
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_NO_RESPOND));
}

TEST_P(OnvifSearchPage, SwitchingAwayAndBackListsAgain) {
    hub.SetCamAddPage(CDlgNVRCameraAdd::kSubPageSearch);
    Drain();
    // Cleared after leaving, so the command 78 found below comes from switching back.
    nvr.lastPayloads.clear();
    hub.SetCamAddPage(CDlgNVRCameraAdd::kSubPageOnvifSearch);
    Drain();
    ASSERT_EQ(nvr.lastPayloads.count(78), 1u);
    EXPECT_EQ(nvr.lastPayloads[78], std::vector<uint8_t>{16});
    EXPECT_EQ(List().GetItemCount(), 3);
}

TEST_P(OnvifSearchPage, RefusalsLeaveTheRowAsItWas) {
    // Each case pairs a fault in the add command, 19, with the balloon it has to lead to. The
    // setup is a function because it must run inside the loop, after the knobs were cleared.
    struct Case {
        std::function<void()> knob;
        std::wstring balloon;
    } cases[] = {
        {[&] { nvr.knobs[19].refuseWith = 32; }, GetLangText(IDS_CFGERR_REACHMAXOVIFDEVCOUNT)},
        {[&] { nvr.knobs[19].refuseWith = 18; }, GetLangText(IDS_SYS_CAMADDDENY)},
        {[&] { nvr.knobs[19].unanswered = true; }, GetLangText(IDS_NO_RESPOND)},
    };
    page->SelectGroupInTree(2);
    for (const Case& c : cases) {
        // Removes the fault of the case before, so that only one is in force.
        nvr.knobs.clear();
        c.knob();
        EXPECT_EQ(AddRow(L"onvif-b", L"admin", L"onvif-pw"), 1);
        // Only the unanswered case needs this wait past the 180 second limit. The refused ones
        // must still have their own balloon as the last.
        Advance(181'000);
        EXPECT_EQ(balloons.Last(), c.balloon);
        // The row keeps the colour of a camera not yet added, which also lets the next case try it
        // again.
        EXPECT_EQ(List().GetItemColor(Row(L"onvif-b")), 0x404080u);
        EXPECT_EQ(NvrCameraByName("onvif-b"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OnvifSearchPage, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });

}  // namespace
