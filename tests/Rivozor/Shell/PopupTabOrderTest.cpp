// Tab through the add-NVR and password popups as a user does: from the caption's close button
// down the fields to the buttons, reaching every control that takes input.
#include "CDlgAddNVR.h"
#include "CDlgNVRPassword.h"
#include "ShellFixture.h"
#include "TabOrder.h"
#include "UserInput.h"

#include <memory>
#include <string>
#include <vector>

namespace shelltest {
namespace {

constexpr int kClose = 1105;

class PopupTabOrder : public ShellTest {
protected:
    void SetUp() override { StartShell(); }
    // The round from the close button, the popup's first stop, after a click on its own place.
    static void CheckRound(CDialogPopup& popup)
    {
        const HWND window = popup.GetSafeHwnd();
        ASSERT_EQ(uidrive::Click(window, POINT{2, 2}), window);
        uidrive::PressKey(uidrive::Key::tab);
        const std::vector<HWND> round = pagetest::StartingAt(pagetest::TabRound(), ::GetDlgItem(window, kClose));
        ASSERT_FALSE(round.empty());
        EXPECT_EQ(round.front(), ::GetDlgItem(window, kClose));
        EXPECT_EQ(pagetest::ReadingOrderFaults(round), std::vector<std::string>{});
        EXPECT_EQ(pagetest::MissedControls(window, round), std::vector<int>{});
    }
};

TEST_F(PopupTabOrder, EveryPopupTabsInTheOrderItShowsAndReachesEveryControl)
{
    {
        SCOPED_TRACE("add NVR");
        CDlgAddNVR add(nullptr);
        ASSERT_TRUE(add.Create(CDlgAddNVR::IDD, nullptr));
        add.ShowWindow(SW_SHOW);
        CheckRound(add);
        add.DestroyWindow();
    }
    const uint16_t port = StartNvr();
    CDlgAddNVR add(nullptr);
    ASSERT_TRUE(add.Create(CDlgAddNVR::IDD, nullptr));
    add.ShowWindow(SW_SHOW);
    add.AddressEdit().SetWindowText(NvrAddressText().c_str());
    add.PortEdit().SetWindowText(std::to_wstring(port).c_str());
    add.PasswordEdit().SetWindowText(L"admin");
    uidrive::Click(add.ConnectButton().GetSafeHwnd());
    ASSERT_TRUE(Wait([&] { return !add.IsWindowVisible(); }));
    ASSERT_FALSE(hub.GetNVRList().empty());
    for (const bool deviceCode : {false, true}) {
        SCOPED_TRACE(deviceCode ? "password with the device code" : "password");
        CDlgNVRPassword popup(hub.GetNVRList().front(), deviceCode, nullptr);
        ASSERT_TRUE(popup.Create(CDlgNVRPassword::IDD, nullptr));
        popup.ShowWindow(SW_SHOW);
        CheckRound(popup);
        popup.DestroyWindow();
    }
}

}  // namespace
}  // namespace shelltest
