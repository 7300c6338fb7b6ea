// The static ONVIF sub-page of the camera-add page against nvrsim over TCP: cameras entered by
// URL through the entry popup, a URL entered twice, adding them as kind 32, moving and its refusal.
#include "CAddCameraByOnvif.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRCameraAddOnvifStatic.h"
#include "CNVRCameraList.h"
#include "CfgErrorText.h"
#include "GroupPageTools.h"
#include "LangText.h"
#include "PageFixture.h"
#include "PageHolder.h"
#include "TLib/CodePages.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <memory>

namespace {

using grouptest::WhenPopupOpens;
using pagetest::Language;

// Here the list is filled by hand: Enter puts a row into it through the popup, AddAll sends the
// rows to the NVR, and NvrCamera reads back what arrived there.
class OnvifStaticPage : public pagetest::PageFixture, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        // The sample cameras are in the simulator's state before the base SetUp runs.
        state.AddSampleCameras(1);
        PageFixture::SetUp();
        UseLanguage(GetParam());
        page.Create();
        page.Show(hub, 2);
        hub.SetCamAddPage(CDlgNVRCameraAdd::kSubPageOnvifStatic);
        Drain();
    }
    void TearDown() override {
        // The test raises the list level in the shared model, so it is put back to 0 here.
        model.CameraListLayout = 0;
        page.Drop();
        PageFixture::TearDown();
    }

    CDlgNVRCameraAddOnvifStatic& Sub() { return page->OnvifStaticPage(); }
    CListCtrlEx& List() { return Sub().List(); }
    // Enters one camera through the popup the add button opens.
    void Enter(const std::wstring& name, const std::wstring& url, bool onvifType = false) {
        // Registered before OnAddToList, since that call is what opens the popup.
        WhenPopupOpens<CAddCameraByOnvif>([&](CAddCameraByOnvif& popup) {
            popup.AccountEdit().SetWindowText(L"admin");
            popup.PasswordEdit().SetWindowText(L"pa55");
            popup.NameEdit().SetWindowText(name.c_str());
            // Replaces the whole text, so the URL template needs no clearing first.
            popup.UrlEdit().SetWindowText(url.c_str());
            // Needs a list level of 1 to 3, as the popup hides the box at other levels.
            if (onvifType) uidrive::Click(popup.OnvifTypeBox().GetSafeHwnd());
            uidrive::Click(popup.OkButton().GetSafeHwnd());
        }, 200);
        Sub().OnAddToList();
        Drain();
    }
    void AddAll() {
        // 2 takes every row of the list, so nothing has to be selected first.
        hub.SetCamAddNum(2);
        Drain();
    }
    const nvrsim::SimCamera* NvrCamera(const std::string& url) {
        for (const auto& [id, camera] : state.cameras)
            if (camera.url == url) return &camera;
        return nullptr;
    }

    pagetest::PageHolder<CDlgNVRCameraAdd> page;
};

TEST_P(OnvifStaticPage, EnteredCameraIsListedOnceAndAddedAsKindThirtyTwo) {
    // A level at which the popup offers the address-type box that the first entry clicks.
    model.CameraListLayout = 2;
    const std::string url = "http://127.0.0.21:8080/onvif/device_service";
    Enter(L"gate", Utf8ToWide(url), true);
    ASSERT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(List().GetItemText(0, 2), L"admin");
    EXPECT_EQ(List().GetItemColor(0), 0x404080u);
    // The name differs but the URL is the same: the URL alone makes it a duplicate, and the list
    // stays at one row.
    Enter(L"gate again", Utf8ToWide(url));
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_ADDCAM_SNEXIST));
    EXPECT_EQ(List().GetItemCount(), 1);
    // A host name instead of an address: the entry is accepted, and the NVR later gets 0 for both
    // address and port.
    Enter(L"by name", L"http://camera.invalid/onvif/device_service");
    ASSERT_EQ(List().GetItemCount(), 2);

    page->SelectGroupInTree(2);
    AddAll();
    const nvrsim::SimCamera* added = NvrCamera(url);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->kind, 32);
    EXPECT_EQ(added->name, "gate");
    EXPECT_EQ(added->account, "admin");
    EXPECT_EQ(added->accountPassword, "cGE1NQ==");  // Base64 of "pa55"
    EXPECT_EQ(added->ip, 0x7F000015u);
    EXPECT_EQ(added->port, 8080);
    EXPECT_EQ(added->onvifType, 1);
    EXPECT_EQ(added->group, 2u);
    const nvrsim::SimCamera* byName = NvrCamera("http://camera.invalid/onvif/device_service");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->ip, 0u);
    // 0 as well, although GetUrlPort gives 80 for a URL without a port.
    EXPECT_EQ(byName->port, 0);
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_APPLY_SUCCESS));
    EXPECT_EQ(List().GetItemColor(0), 0xC0C0C0u);
    EXPECT_EQ(List().GetItemText(0, 4), L"lobby");
    Shoot(*page, CDlgNVRCameraAdd::IDD, "onvif-static-list");

    // Added again: the same group sends nothing; another one moves it; a refused move says so.
    nvr.lastPayloads.clear();
    AddAll();
    // Not one command may go out, since both cameras are already in group 2.
    EXPECT_TRUE(nvr.lastPayloads.empty());
    page->SelectGroupInTree(1);
    // Refuses only the move command; error 5 must then turn up as text inside the balloon.
    nvr.knobs[21].refuseWith = 5;
    AddAll();
    EXPECT_EQ(balloons.Last(), FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(5)));
    // After the refusal the NVR and the row must still agree on the old group.
    EXPECT_EQ(NvrCamera(url)->group, 2u);
    EXPECT_EQ(List().GetItemText(0, 4), L"lobby");
    // Group 1 is still selected, so the same add now goes through as a move.
    nvr.knobs.erase(21);
    AddAll();
    EXPECT_EQ(NvrCamera(url)->group, 1u);
    EXPECT_EQ(List().GetItemText(0, 4), L"root");
}

INSTANTIATE_TEST_SUITE_P(Languages, OnvifStaticPage, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });

}  // namespace
