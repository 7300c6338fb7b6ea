// The popup in which an ONVIF camera is entered by its URL: the address-type box by the NVR's
// list level, the URL template, and what it hands back.
#include "CAddCameraByOnvif.h"
#include "CNVRCameraList.h"
#include "LangText.h"
#include "PageFixture.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <memory>

namespace {

using pagetest::Language;

// Runs once for each entry of kBothLanguages. The list level is part of the shared model, so Open
// sets it and TearDown puts it back.
class OnvifEntryPopup : public pagetest::PageFixture, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        // Set ahead of the base SetUp so that it is already in place when that runs.
        logInAtSetUp = false;
        PageFixture::SetUp();
        UseLanguage(GetParam());
    }
    void TearDown() override {
        // Open leaves its last level in the model; 0 is put back before the base class tears down.
        model.CameraListLayout = 0;
        PageFixture::TearDown();
    }
    // The level goes into the model before Create, so the popup already finds it while its window
    // is built. Each test calls DestroyWindow itself before the pointer goes out of scope.
    std::unique_ptr<CAddCameraByOnvif> Open(uint8_t level) {
        model.CameraListLayout = level;
        auto popup = std::make_unique<CAddCameraByOnvif>(nullptr);
        EXPECT_TRUE(popup->Create(CAddCameraByOnvif::IDD, nullptr));
        popup->ShowWindow(SW_SHOW);
        return popup;
    }
    // Emptied first because the URL edit starts with a template that typed text would otherwise
    // join.
    static void Enter(CTsEditBase& edit, const std::wstring& text) {
        edit.SetWindowText(L"");
        uidrive::Type(edit.GetSafeHwnd(), text);
    }
    // Gives the balloon this click raised, or an empty text if it raised none. The count taken
    // beforehand keeps an older balloon from being mistaken for a new one.
    std::wstring Press(CAddCameraByOnvif& popup) {
        const size_t before = balloons.shown.size();
        uidrive::Click(popup.OkButton().GetSafeHwnd());
        Drain();
        return balloons.shown.size() > before ? balloons.Last() : std::wstring();
    }
    // Screen coordinates: only differences between two controls of one popup mean anything.
    static int Top(CWnd& control) {
        RECT r{};
        control.GetWindowRect(&r);
        return r.top;
    }
};

TEST_P(OnvifEntryPopup, TheAddressTypeBoxIsOfferedAtListLevelsOneToThree) {
    int urlTop[2] = {0, 0};
    for (uint8_t level : {0, 1, 2, 3, 4}) {
        auto popup = Open(level);
        const bool offered = level >= 1 && level <= 3;
        EXPECT_EQ(popup->OnvifTypeBox().IsWindowVisible() != FALSE, offered) << int(level);
        if (level == 0 || level == 2) {
            // level / 2 maps level 0 to slot 0 and level 2 to slot 1.
            urlTop[level / 2] = Top(popup->UrlEdit()) - Top(popup->AccountEdit());
            Shoot(*popup, CAddCameraByOnvif::IDD, level == 0 ? "level0" : "level2");
        }
        popup->DestroyWindow();
    }
    // Without the box the rows spread: the URL row moves 15 pixels further from the account row.
    EXPECT_EQ(urlTop[0] - urlTop[1], 15);
}

TEST_P(OnvifEntryPopup, TheUntouchedTemplateIsNoAddress) {
    auto popup = Open(2);
    EXPECT_EQ(popup->UrlEdit().GetWindowText(), L"http://:/onvif/device_service");
    EXPECT_EQ(popup->NameEdit().GetWindowText(), L"");
    EXPECT_TRUE(popup->PasswordEdit().GetStyle() & ES_PASSWORD);
    // With a name in place, though account and password are still empty, the complaint is the one
    // about the URL.
    Enter(popup->NameEdit(), L"前门");
    EXPECT_EQ(Press(*popup), GetLangText(IDS_URL_EMPTY));
    EXPECT_TRUE(popup->IsWindowVisible());
    popup->DestroyWindow();
}

TEST_P(OnvifEntryPopup, AnEntryThatPassesIsHandedBack) {
    for (uint8_t level : {0, 2}) {
        auto popup = Open(level);
        Enter(popup->AccountEdit(), L"admin");
        Enter(popup->PasswordEdit(), L"onvif-pw");
        Enter(popup->NameEdit(), L"前门");
        Enter(popup->UrlEdit(), L"http://127.0.3.1:8080/onvif/device_service");
        // At level 0 the box is hidden and stays unclicked, so onvifType is expected false there
        // and true at level 2.
        if (level == 2) uidrive::Click(popup->OnvifTypeBox().GetSafeHwnd());
        EXPECT_EQ(Press(*popup), L"");
        // An accepted entry only hides the popup; the result is read before DestroyWindow.
        EXPECT_FALSE(popup->IsWindowVisible());
        const OnvifCameraEntry& entry = popup->GetResult();
        EXPECT_EQ(entry.account, L"admin");
        EXPECT_EQ(entry.password, L"onvif-pw");
        EXPECT_EQ(entry.name, L"前门");
        EXPECT_EQ(entry.url, L"http://127.0.3.1:8080/onvif/device_service");
        EXPECT_EQ(entry.onvifType, level == 2);
        popup->DestroyWindow();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OnvifEntryPopup, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });

}  // namespace
