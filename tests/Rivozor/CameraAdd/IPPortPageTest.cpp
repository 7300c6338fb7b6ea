// The IP and port sub-page of the camera-add page against nvrsim over TCP: typing cameras in
// through the address popup, refusing a serial typed twice, adding them as kind 1 or moving them.
#include "CDlgAddCamWithIP.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRCameraAddIPPort.h"
#include "CNVRCameraList.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TLib/CodePages.h"
#include "UserInput.h"
#include "failing_digests.h"
#include "textkeys/LangKeys.h"

#include <memory>

namespace {

using grouptest::WhenPopupOpens;
using pagetest::Language;

// Turns each pair of hex digits into one byte, so "a40f" gives 0xA4 and 0x0F. An odd last digit is
// dropped, and std::stoi throws on a pair that does not start with a hex digit.
std::string Hex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

class IPPortPage : public pagetest::PageFixture, public testing::WithParamInterface<Language> {
protected:
    // The sub-page is chosen after Show, because entering the page puts it back on the search
    // sub-page.
    void SetUp() override {
        state.AddSampleCameras(1);
        PageFixture::SetUp();
        UseLanguage(GetParam());
        page.Create();
        page.Show(hub, 2);
        hub.SetCamAddPage(CDlgNVRCameraAdd::kSubPageIPPort);
        Drain();
    }
    // The page goes first, as it was shown over the fixture's hub.
    void TearDown() override {
        page.Drop();
        PageFixture::TearDown();
    }

    CDlgNVRCameraAddIPPort& Sub() { return page->IPPortPage(); }
    CListCtrlEx& List() { return Sub().List(); }
    // Types one camera into the popup the add button opens; an empty name cancels it.
    void TypeIn(const std::wstring& name, const std::wstring& serial, const std::wstring& password = L"pa55") {
        // Set up before OnAddToList, which opens the popup. The lambda holds the arguments by
        // reference, so it has to run before TypeIn returns.
        WhenPopupOpens<CDlgAddCamWithIP>([&](CDlgAddCamWithIP& popup) {
            if (name.empty()) {
                popup.EndDialog(IDCANCEL);
                return;
            }
            popup.IPEdit().SetWindowText(L"127.0.0.20");
            popup.PortEdit().SetWindowText(L"8000");
            popup.NameEdit().SetWindowText(name.c_str());
            popup.PasswordEdit().SetWindowText(password.c_str());
            popup.SerialEdit().SetWindowText(serial.c_str());
            popup.OnOK();
        }, 200);
        Sub().OnAddToList();
        Drain();
    }
    // Starts the add through the hub instead of pressing the button. The target is the group
    // selected in the page's tree, so tests select it first.
    void AddAll() {
        hub.SetCamAddNum(2);
        Drain();
    }
    // Null when no camera on the simulated NVR has the serial. The result points into
    // state.cameras, so it is good only while that entry exists.
    const nvrsim::SimCamera* NvrCamera(const std::string& serial) {
        for (const auto& [id, camera] : state.cameras)
            if (camera.serial == serial) return &camera;
        return nullptr;
    }

    pagetest::PageHolder<CDlgNVRCameraAdd> page;
};

TEST_P(IPPortPage, TypedCameraIsListedOnceAndAddedAsKindOneWithTheDigestOfItsPassword) {
    EXPECT_TRUE(IsWindowVisible(Sub().GetSafeHwnd()));
    TypeIn(L"", L"TYPEDCAM000000000001");
    EXPECT_EQ(List().GetItemCount(), 0) << "Cancel lists nothing";
    TypeIn(L"door", L"TYPEDCAM000000000001");
    ASSERT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(List().GetItemText(0, 2), L"127.0.0.20");
    // This colour marks a row whose camera the NVR lacks; it turns to 0xC0C0C0 once the NVR has
    // the camera.
    EXPECT_EQ(List().GetItemColor(0), 0x404080u);
    // Only the serial is the same, so the refusal does not depend on the name.
    TypeIn(L"door again", L"TYPEDCAM000000000001");
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_ADDCAM_SNEXIST));
    EXPECT_EQ(List().GetItemCount(), 1);

    page->SelectGroupInTree(2);
    AddAll();
    const nvrsim::SimCamera* added = NvrCamera("TYPEDCAM000000000001");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->kind, 1);
    EXPECT_EQ(added->name, "door");
    EXPECT_EQ(added->ip, 0x7F000014u);
    EXPECT_EQ(added->port, 8000);
    EXPECT_EQ(added->group, 2u);
    // MD5("pa55"), computed outside the code.
    EXPECT_EQ(std::string(added->digest.begin(), added->digest.end()), Hex("a40f2ce2dab5a02272023cdd0aa66d2b"));
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_APPLY_SUCCESS));
    EXPECT_EQ(List().GetItemColor(0), 0xC0C0C0u);
    // Column 4 names the group the camera is in on the NVR; group 2 is the lobby selected above.
    EXPECT_EQ(List().GetItemText(0, 4), L"lobby");
    Shoot(*page, CDlgNVRCameraAdd::IDD, "ipport-list");

    // Added again: the same group sends nothing, another one moves it.
    nvr.lastPayloads.clear();
    AddAll();
    // The payloads were cleared just before, so even a repeated add request would show here.
    EXPECT_TRUE(nvr.lastPayloads.empty());
    page->SelectGroupInTree(1);
    AddAll();
    // Request 21 is the move and 19 the add. The row now stands for a camera the NVR has, so a new
    // target group leads to a move and not to a second camera.
    EXPECT_EQ(nvr.lastPayloads.count(21), 1u);
    EXPECT_EQ(NvrCamera("TYPEDCAM000000000001")->group, 1u);
    EXPECT_EQ(List().GetItemText(0, 4), L"root");
}

// A password whose digest the crypto library cannot make: the camera is not listed, and the user
// is told at the button.
TEST_P(IPPortPage, ACameraWhosePasswordCannotBeDigestedIsNotListed) {
    {
        // The inner braces end this object's life right after the typing, so the checks below run
        // without it.
        const testharness::FailingDigests failing;
        TypeIn(L"door", L"TYPEDCAM000000000001");
    }
    EXPECT_EQ(List().GetItemCount(), 0);
    // The general failure text is filled in with the reason, so both texts have to match.
    EXPECT_EQ(balloons.Last(), FormatLangText(IDS_APPLY_FAILED, GetLangText(IDS_CFGERR_OPERATEFAILED)));
}

TEST_P(IPPortPage, ACameraTheNvrHasIsListedWithItsGroupAndTheResetEmptiesTheList) {
    TypeIn(L"known", L"SIMCAM00000000001000");
    ASSERT_EQ(List().GetItemCount(), 1);
    // Nothing was added in this test: the typed serial alone is enough to match the row to the
    // NVR's camera and give it that camera's colour and group.
    EXPECT_EQ(List().GetItemColor(0), 0xC0C0C0u);
    EXPECT_EQ(List().GetItemText(0, 4), Utf8ToWide(model.GetGroupById(state.cameras[1000].group).Name));
    hub.SetCamAddPage(CDlgNVRCameraAdd::kSubPageSearch);
    Drain();
    EXPECT_FALSE(IsWindowVisible(Sub().GetSafeHwnd()));
    EXPECT_EQ(List().GetItemCount(), 1) << "rows survive switching sub-pages";
    // The reset goes through the same call as a page switch but empties the list, which an
    // ordinary switch leaves alone.
    hub.SetCamAddPage(CDlgNVRCameraAdd::kSubPageReset);
    Drain();
    EXPECT_EQ(List().GetItemCount(), 0);
}

TEST_P(IPPortPage, ARefusedAddShowsTheNvrsReasonAndAddsNothing) {
    TypeIn(L"door", L"TYPEDCAM000000000001");
    // Makes nvrsim refuse request 19, the add, with code 18, which the page shows as its own text
    // and not as the general failure.
    nvr.knobs[19].refuseWith = 18;
    AddAll();
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_SYS_CAMADDDENY));
    EXPECT_EQ(NvrCamera("TYPEDCAM000000000001"), nullptr);
    // The row stays listed in the colour of a camera the NVR lacks, so a refused add does not pass
    // for a finished one.
    EXPECT_EQ(List().GetItemColor(0), 0x404080u);
}

// Runs each test once per language; the suffix keeps the generated test names distinct, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Languages, IPPortPage, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });

}  // namespace
