// The registration sub-page of the camera-add page: created with the page, never shown, and
// silent towards the NVR whatever the hub announces.
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRCameraAddRegister.h"
#include "PageFixture.h"
#include "PageHolder.h"

#include <memory>

namespace {

using pagetest::Language;

// Uses the same camera-add page as the other sub-page tests, but watches a sub-page that must stay
// passive.
class RegisterPage : public pagetest::PageFixture, public testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        UseLanguage(GetParam());
        page.Create();
        page.Show(hub, 2);
        Drain();
    }
    void TearDown() override {
        // Dropped before the base class tears down, since the member would otherwise live longer.
        page.Drop();
        PageFixture::TearDown();
    }

    pagetest::PageHolder<CDlgNVRCameraAdd> page;
};

TEST_P(RegisterPage, IsCreatedHiddenAndStaysSilent) {
    CDlgNVRCameraAddRegister& sub = page->RegisterPage();
    ASSERT_TRUE(IsValidWindow(&sub));
    EXPECT_FALSE(sub.IsWindowVisible());
    EXPECT_FALSE(page->SubPageButton(CDlgNVRCameraAdd::kSubPageRegister).IsWindowVisible());
    EXPECT_EQ(sub.List().GetHeader().GetItemCount(), 4);
    // Discards what was sent during setup, so the checks below cover only the loop.
    nvr.lastPayloads.clear();
    // Tries the sub-page's own id as well as the reset one: neither may bring it up.
    for (int id : {CDlgNVRCameraAdd::kSubPageRegister, CDlgNVRCameraAdd::kSubPageReset}) {
        hub.SetCamAddPage(id);
        // On the static ONVIF page this same announcement adds every row.
        hub.SetCamAddNum(2);
        Drain();
        EXPECT_FALSE(sub.IsWindowVisible()) << id;
    }
    // 19 would be an add and 21 a move.
    EXPECT_EQ(nvr.lastPayloads.count(19), 0u);
    EXPECT_EQ(nvr.lastPayloads.count(21), 0u);
    EXPECT_EQ(sub.List().GetItemCount(), 0);
    // Shown by hand for the picture only, then hidden again.
    sub.ShowWindow(SW_SHOW);
    Shoot(sub, CDlgNVRCameraAddRegister::IDD, "alone");
    sub.ShowWindow(SW_HIDE);
}

INSTANTIATE_TEST_SUITE_P(Languages, RegisterPage, testing::ValuesIn(pagetest::kBothLanguages),
                         [](const auto& info) { return std::string(pagetest::LanguageSuffix(info.param)); });

}  // namespace
