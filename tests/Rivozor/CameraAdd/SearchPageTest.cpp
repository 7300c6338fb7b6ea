// The LAN search sub-page of the camera-add page against nvrsim over TCP: listing what the NVR
// found, sorting, the password check, adding and moving, and the NVR's refusals.
#include "CDlgCheckCamPwd.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRCameraAddOnvifSearch.h"
#include "CDlgNVRCameraAddSearch.h"
#include "CNVRCameraList.h"
#include "CfgErrorText.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TLib/CodePages.h"
#include "TargetGroupPress.h"
#include "TreeItems.h"
#include "UserInput.h"
#include "gdi/text_fit.h"
#include "textkeys/LangKeys.h"

#include <functional>
#include <memory>

namespace {

using grouptest::FindData;
using grouptest::WhenPopupOpens;
using pagetest::Language;

// Each pair of digits becomes one byte, so "a40f" gives 0xA4 and 0x0F, and a single digit left at
// the end is dropped. The result may hold zero bytes, so its length must come from size() and not
// from a terminator.
std::string Hex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Fields not set here keep the simulator's defaults. A camera that should make the page ask for a
// password gets its checkKey and checkValue afterwards, as PasswordChecks does.
nvrsim::SimFoundCamera Found(std::string name, std::string serial, uint32_t ip) {
    nvrsim::SimFoundCamera c;
    c.name = std::move(name);
    c.serial = std::move(serial);
    c.ip = ip;
    return c;
}

class SearchPage : public pagetest::PageFixture, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        // The list is filled before the page is shown, because showing it is what sends the
        // listing request. The Drain at the end lets the reply arrive, so a test body starts with
        // the rows in place.
        auto& found = state.settings.found;
        found.push_back(Found("found-c", "FOUNDCAM000000000003", 0x7F00000A));      // 127.0.0.10
        found.push_back(Found("found-d", "FOUNDCAM000000000004", 0x7F000009));      // 127.0.0.9
        found.push_back(Found("short", "FOUNDCAM00000000005", 0x7F000005));         // 19 characters
        found.push_back(Found("zero", "AAAAAAF26WABQAAAAAAA", 0x7F000006));         // device number 0
        // Same serial as found-c under another name and address: the serial decides, and the entry
        // that came first keeps the row.
        found.push_back(Found("found-c again", "FOUNDCAM000000000003", 0x7F00000B));  // listed once
        found.push_back(Found("on the NVR", "SIMCAM00000000001000", 0x7F000007));
        Prepare();
        PageFixture::SetUp();
        // Set before the page is created, so that the page's own texts come up in the language
        // under test.
        UseLanguage(GetParam());
        page.Create();
        page.Show(hub, 2);
        Drain();
    }
    // Runs inside SetUp, after the common found cameras are in and before the page exists, so an
    // override can still add to what the first listing returns.
    virtual void Prepare() { state.AddSampleCameras(1); }
    void TearDown() override {
        page.Drop();
        PageFixture::TearDown();
    }

    CListCtrlEx& List() { return page->SearchPage().List(); }
    // Rows change place when the list is sorted or fetched again, so tests look a camera up by its
    // name in column 1 each time. The result is -1 when the name is not listed.
    int Row(const std::wstring& name) {
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (List().GetItemText(row, 1) == name) return row;
        return -1;
    }
    std::vector<std::wstring> Names() {
        std::vector<std::wstring> names;
        for (int row = 0; row < List().GetItemCount(); ++row) names.push_back(List().GetItemText(row, 1));
        return names;
    }
    void SelectRow(int row) {
        // Index -1 addresses every item, which clears an earlier selection; otherwise the next add
        // would take more than the one row. For the same reason the row passed in must exist, as
        // -1 would select the whole list.
        List().SetItemState(-1, 0, LVIS_SELECTED);
        List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    void TargetGroup(uint32_t group) { page->SelectGroupInTree(group); }
    // Adds the row, answering a password popup with `password` (none: Cancel); whether one came.
    bool AddRow(const std::wstring& name, const std::wstring& password) {
        bool asked = false;
        // The answer is armed before the add starts, because the popup opens while the add is
        // being handled and has to be ended from inside. An empty password stands for Cancel, so
        // this helper cannot confirm an empty one.
        WhenPopupOpens<CDlgCheckCamPwd>([&](CDlgCheckCamPwd& popup) {
            asked = true;
            if (password.empty()) {
                popup.EndDialog(IDCANCEL);
                return;
            }
            popup.PasswordEdit().SetWindowText(password.c_str());
            popup.OnOK();
        }, 200);
        SelectRow(Row(name));
        // The add goes through the hub and not through a button press; it works on the selected
        // row and on the group selected in the tree.
        hub.SetCamAddNum(1);
        Drain();
        return asked;
    }
    const nvrsim::SimCamera* NvrCamera(const std::string& serial) {
        for (const auto& [id, camera] : state.cameras)
            if (camera.serial == serial) return &camera;
        return nullptr;
    }

    pagetest::PageHolder<CDlgNVRCameraAdd> page;
};

TEST_P(SearchPage, EnteringListsEachGoodCameraOnceColouredByItsGroup) {
    ASSERT_EQ(nvr.lastPayloads.count(78), 1u);
    // The listing request carries a single byte, the kind 8 that a LAN camera's later add sends as
    // well.
    EXPECT_EQ(nvr.lastPayloads[78], std::vector<uint8_t>{8});
    const std::vector<std::wstring> names = Names();
    // SetUp's six cameras and the sample found-a make seven; the short serial, the device number 0
    // and the repeated serial fall out, which leaves four.
    EXPECT_EQ(names.size(), 4u) << "found-a, found-c, found-d and the camera on the NVR";
    EXPECT_EQ(Row(L"short"), -1);
    EXPECT_EQ(Row(L"zero"), -1);
    EXPECT_EQ(Row(L"found-c again"), -1);
    // 0x404080 marks a camera the NVR does not have yet and 0xC0C0C0 one it has. Column 4 names
    // the group only for the second sort, so it is compared with the model's name for that
    // camera's group.
    EXPECT_EQ(List().GetItemColor(Row(L"found-a")), 0x404080u);
    const int known = Row(L"on the NVR");
    EXPECT_EQ(List().GetItemColor(known), 0xC0C0C0u);
    EXPECT_EQ(List().GetItemText(known, 4), Utf8ToWide(model.GetGroupById(state.cameras[1000].group).Name));
    EXPECT_EQ(List().GetItemText(Row(L"found-c"), 2), L"127.0.0.10");
    Shoot(*page, CDlgNVRCameraAdd::IDD, "lan-list");
}

TEST_P(SearchPage, SortingByAddressComparesNumbersAndSurvivesARefetch) {
    CDlgNVRCameraAddSearch& search = page->SearchPage();
    search.SortBy(CDlgNVRCameraAddSearch::kColumnIP);
    // Both names must be listed: a missing one gives row -1 and would count as coming first.
    auto Before = [&](const wchar_t* a, const wchar_t* b) { return Row(a) < Row(b); };
    EXPECT_TRUE(Before(L"found-d", L"found-c")) << "127.0.0.9 before 127.0.0.10";
    // Column 0 is the position and not a property of the camera, so it still starts at 1 after the
    // rows were reordered.
    EXPECT_EQ(List().GetItemText(0, 0), L"1");
    // Sorting by the column already in use turns the order round.
    search.SortBy(CDlgNVRCameraAddSearch::kColumnIP);
    EXPECT_TRUE(Before(L"found-c", L"found-d"));
    search.Fetch();
    Drain();
    EXPECT_EQ(List().GetItemCount(), 4);
    EXPECT_TRUE(Before(L"found-c", L"found-d")) << "the new list arrives sorted";
}

TEST_P(SearchPage, ListFaultsAreShownAndListNothing) {
    struct Case {
        std::function<void()> knob;
        std::wstring balloon;
    } cases[] = {
        {[&] { state.settings.found.push_back(Found(std::string(61, 'n'), "FOUNDCAM000000000009", 1)); },
         GetLangText(IDS_RESPOND_FORMAT_ERROR)},
        {[&] { nvr.knobs[78].refuseWith = 5; }, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(5))},
    };
    // The faults are applied one after the other to the same page. The long-named camera stays in
    // the simulator for the second case, where the refusal takes the place of the list. One bad
    // entry costs the whole reply: the good cameras before it are not shown either.
    for (const Case& c : cases) {
        c.knob();
        page->SearchPage().Fetch();
        Drain();
        EXPECT_EQ(List().GetItemCount(), 0);
        EXPECT_EQ(balloons.Last(), c.balloon);
    }
}

TEST_P(SearchPage, AListingLeftUnansweredIsReportedAfter180Seconds) {
    nvr.knobs[78].unanswered = true;
    const size_t shown = balloons.shown.size();
    page->SearchPage().Fetch();
    // One second short of the limit nothing may be reported yet; the next two seconds bring the
    // total to 181 and so pass it.
    Advance(179'000);
    EXPECT_EQ(balloons.shown.size(), shown);
    Advance(2'000);
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_NO_RESPOND));
    EXPECT_EQ(List().GetItemCount(), 0);
}

TEST_P(SearchPage, AddingChecksThePasswordThenAddsOrMoves) {
    TargetGroup(2);
    // found-a reports a check value: Cancel sends nothing.
    EXPECT_TRUE(AddRow(L"found-a", L""));
    EXPECT_EQ(NvrCamera("FOUNDCAM000000000001"), nullptr);
    EXPECT_TRUE(AddRow(L"found-a", L"pa55"));
    const nvrsim::SimCamera* added = NvrCamera("FOUNDCAM000000000001");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->kind, 8);
    EXPECT_EQ(added->group, 2u);
    // What reaches the NVR is the 16-byte MD5 digest of "pa55", not the password itself.
    EXPECT_EQ(std::string(added->digest.begin(), added->digest.end()), Hex("a40f2ce2dab5a02272023cdd0aa66d2b"));
    const int row = Row(L"found-a");
    EXPECT_EQ(List().GetItemColor(row), 0xC0C0C0u);
    EXPECT_EQ(List().GetItemText(row, 4), L"lobby");
    // The hub's count of cameras in use has to follow the add, without the page being entered
    // again.
    EXPECT_EQ(hub.NVRAbility.CamerasInUse, state.cameras.size());
    EXPECT_NE(FindData(page->Tree(), added->id, true), nullptr);

    // Again into the same group: nothing; into another: a move. The password is still asked
    // first, and not used.
    nvr.lastPayloads.clear();
    EXPECT_TRUE(AddRow(L"found-a", L"pa55"));
    EXPECT_TRUE(nvr.lastPayloads.empty());
    TargetGroup(1);
    EXPECT_TRUE(AddRow(L"found-a", L"pa55"));
    // 21 is the move request. The camera keeps its place on the NVR and only its group changes,
    // from 2 to 1.
    EXPECT_EQ(nvr.lastPayloads.count(21), 1u);
    EXPECT_EQ(NvrCamera("FOUNDCAM000000000001")->group, 1u);
    EXPECT_EQ(List().GetItemText(Row(L"found-a"), 4), L"root");

    // No check value: no popup, the digest of the empty password.
    EXPECT_FALSE(AddRow(L"found-c", L""));
    ASSERT_NE(NvrCamera("FOUNDCAM000000000003"), nullptr);
}

TEST_P(SearchPage, TheSearchPagesGroupButtonsPickTheTargetGroup) {
    struct Case {
        int subPage;
        // The return type is written out in the lambdas because they return two different page
        // classes through one reference type; without it the page would be returned by value.
        std::function<CamAddListPage&()> shown;
        uint32_t group;
    } cases[] = {
        // The picker offers the top two levels: the root and group 1, not group 2 below it.
        {CDlgNVRCameraAdd::kSubPageSearch, [&]() -> CamAddListPage& { return page->SearchPage(); }, 1},
        {CDlgNVRCameraAdd::kSubPageOnvifSearch, [&]() -> CamAddListPage& { return page->OnvifSearchPage(); }, 0},
    };
    ASSERT_EQ(page->GetSelectedGroupId(), 0u);
    // Starting from group 2 makes both presses visible: the selection has to go from 2 to 1 and
    // then from 1 to 0.
    page->SelectGroupInTree(2);
    for (const Case& c : cases) {
        hub.SetCamAddPage(c.subPage);
        Drain();
        ASSERT_TRUE(camaddtest::PressTargetGroupButton(c.shown().GroupButton(), c.group)) << c.subPage;
        EXPECT_EQ(page->GetSelectedGroupId(), c.group) << c.subPage;
    }
}

TEST_P(SearchPage, RefusalsLeaveTheRowAsItWas) {
    struct Case {
        std::function<void()> knob;
        std::wstring balloon;
        bool nvrRefuses;  // else the NVR added it, but the page cannot know
    } cases[] = {
        {[&] { state.system.cameraCapacity = static_cast<uint32_t>(state.cameras.size()); }, GetLangText(IDS_SYS_CAMADDDENY), true},
        {[&] { nvr.knobs[19].refuseWith = 32; }, GetLangText(IDS_CFGERR_REACHMAXOVIFDEVCOUNT), true},
        {[&] { nvr.knobs[19].replyCode = 22; }, GetLangText(IDS_NO_RESPOND), false},
        {[&] { nvr.knobs[19].payloadBytes = 20; }, GetLangText(IDS_RESPOND_FORMAT_ERROR), false},
    };
    TargetGroup(2);
    for (const Case& c : cases) {
        // Capacity and knobs are reset first, so that a case meets only its own fault. The
        // capacity case then sets the limit to the number of cameras present, which leaves no room
        // for one more.
        state.system.cameraCapacity = 32;
        nvr.knobs.clear();
        c.knob();
        const size_t cameras = state.cameras.size();
        AddRow(L"found-c", L"");
        EXPECT_EQ(balloons.Last(), c.balloon);
        EXPECT_EQ(List().GetItemColor(Row(L"found-c")), 0x404080u);
        // An id of 0 in the model means the page does not take the camera for one the NVR has, in
        // line with the row's unchanged colour.
        EXPECT_EQ(model.GetCameraByText("FOUNDCAM000000000003", 0).ulCameraIDFromNVR, 0u);
        if (c.nvrRefuses) {
            EXPECT_EQ(state.cameras.size(), cameras);
        } else {
            // In these two cases the NVR did add the camera and only its reply was spoiled. It is
            // taken out again, or the next case would find found-c on the NVR already.
            state.cameras.erase(NvrCamera("FOUNDCAM000000000003")->id);
        }
    }
}

// Check values worked out apart from the code; the second begins with a zero byte.
class PasswordChecks : public SearchPage {
protected:
    // The base version is not called, so this suite has no sample camera on the NVR; the common
    // found cameras are listed all the same.
    void Prepare() override {
        auto& found = state.settings.found;
        const std::pair<const char*, const char*> checks[] = {
            {"K3y-0001", "85fd34917387766b6361713f480edc6c"},
            {"K3y-0116", "00b13f3b2247554f2d8cdf70a4f034b0"},
            {"K3y-0019", "90936dbdcc00f1c86819d1409bf65232"},
        };
        int n = 0;
        for (const auto& [key, value] : checks) {
            // The digit completes a serial of exactly 20 characters. A tenth check would need a
            // shorter prefix, since a serial of the wrong length is not listed.
            nvrsim::SimFoundCamera c = Found("check-" + std::to_string(n), "CHECKCAM00000000000" + std::to_string(n), 0x7F000100 + n);
            c.checkKey = key;
            c.checkValue = Hex(value);
            found.push_back(c);
            ++n;
        }
    }
};

TEST_P(PasswordChecks, EachKnownValueAsksAndAcceptsItsPassword) {
    TargetGroup(2);
    for (int n = 0; n < 3; ++n) {
        const std::string serial = "CHECKCAM00000000000" + std::to_string(n);
        // True means the popup came, so a check value with a leading zero byte was not mistaken
        // for a missing one. The camera on the NVR then shows that the popup took the password.
        EXPECT_TRUE(AddRow(Utf8ToWide("check-" + std::to_string(n)), L"pa55")) << n;
        EXPECT_NE(NvrCamera(serial), nullptr) << n;
    }
}

class WidestAddress : public SearchPage {
protected:
    void Prepare() override {
        SearchPage::Prepare();
        state.settings.found.push_back(Found("widest", "WIDESTCAM00000000001", 0xFFFFFFFF));
    }
};

// Fifteen characters are the longest an address has: the list shows it whole, not elided.
TEST_P(WidestAddress, TheWidestAddressShowsWhole) {
    const int row = Row(L"widest");
    ASSERT_GE(row, 0);
    ASSERT_EQ(List().GetItemText(row, 2), L"255.255.255.255");
    // Cut texts are recorded only while the page is drawn for the picture, and they are taken
    // before the watch ends. Other texts may be cut; only the address is held to be whole.
    platform::WatchCutTexts(true);
    Shoot(*page, CDlgNVRCameraAdd::IDD, "lan-list-widest");
    const std::vector<platform::CutText> cuts = platform::TakeCutTexts();
    platform::WatchCutTexts(false);
    for (const platform::CutText& cut : cuts)
        EXPECT_NE(cut.text, L"255.255.255.255") << (cut.elided ? "elided" : "cut") << " in a column "
                                                 << cut.rect.right - cut.rect.left << " wide";
}

// A parameterized suite runs only if it is instantiated by its own name, so the derived fixtures
// have their own lines below and run only their own tests. The suffix gives each language a
// readable test name.
INSTANTIATE_TEST_SUITE_P(Languages, SearchPage, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });
INSTANTIATE_TEST_SUITE_P(Languages, WidestAddress, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });
// One language is enough here, as the test compares no translated text.
INSTANTIATE_TEST_SUITE_P(Languages, PasswordChecks, testing::Values(Language::English),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });

}  // namespace
