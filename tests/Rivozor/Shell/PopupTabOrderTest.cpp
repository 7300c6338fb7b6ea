// Tab through the shell's windows and popups as a user does: from the caption's close button
// down the fields to the buttons, reaching every control that takes input.
#include "CDlgAddNVR.h"
#include "CDlgConflictNVR.h"
#include "CDlgNVRList.h"
#include "CDlgNVRPassword.h"
#include "CDlgSelectNVR.h"
#include "CDlgStartup.h"
#include "FocusRound.h"
#include "ShellFixture.h"
#include "TabOrder.h"
#include "UserInput.h"

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace shelltest {
namespace {

constexpr int kClose = 1105;
constexpr int kListBack = 1299;
constexpr int kSelectionTree = 1110;
constexpr int kConflictTree = 1445;
constexpr int kForgot = 1319;

class PopupTabOrder : public ShellTest {
protected:
    void SetUp() override { StartShell(); }
    // The round from the close button, the popup's first stop, after a click on its own place.
    static void CheckRound(CDialogPopup& popup)
    {
        const HWND window = popup.GetSafeHwnd();
        ASSERT_EQ(uidrive::Click(window, POINT{2, 2}), window);
        uidrive::PressKey(uidrive::Key::tab);
        const std::vector<HWND> round = pagetest::StartingAt(uidrive::TabRound(), ::GetDlgItem(window, kClose));
        ASSERT_FALSE(round.empty());
        EXPECT_EQ(round.front(), ::GetDlgItem(window, kClose));
        EXPECT_EQ(pagetest::ReadingOrderFaults(round), std::vector<std::string>{});
        EXPECT_EQ(pagetest::MissedControls(window, round), std::vector<int>{});
    }
    // A window that opens with the focus on its work (`opened_on`, in a page of it or its own):
    // the round from there, read from its close button `first`; then Escape closes it as that
    // button does, or leaves it (`escape_closes` false).
    static void CheckOpenedRound(CDialogPopup& window, int first, int opened_on, bool escape_closes)
    {
        const HWND focus = ::GetFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(::GetDlgCtrlID(focus), opened_on);
        EXPECT_TRUE(::IsChild(window.GetSafeHwnd(), focus));
        const HWND close = ::GetDlgItem(window.GetSafeHwnd(), first);
        const std::vector<HWND> round = pagetest::StartingAt(uidrive::TabRound(), close);
        ASSERT_FALSE(round.empty());
        EXPECT_EQ(round.front(), close);
        EXPECT_EQ(pagetest::ReadingOrderFaults(round), std::vector<std::string>{});
        EXPECT_EQ(pagetest::MissedControls(window.GetSafeHwnd(), round), std::vector<int>{});
        ASSERT_EQ(::GetFocus(), focus);
        uidrive::PressKey(uidrive::Key::escape);
        EXPECT_EQ(window.IsWindowVisible() == FALSE, escape_closes);
        if (!window.IsWindowVisible())
            return;
        // Left open, it goes by Space on its close button, the first stop.
        uidrive::PressKey(uidrive::Key::tab, uidrive::kShift);
        ASSERT_EQ(::GetFocus(), close);
        uidrive::PressKey(uidrive::Key::space);
        EXPECT_FALSE(window.IsWindowVisible());
    }
};

TEST_F(PopupTabOrder, TheShellsWindowsOpenOnTheirListAndTabInTheOrderTheyShow)
{
    StartNvr();
    struct Row {
        const char* window;
        std::function<std::unique_ptr<CDialogPopup>()> open;
        int first;
        int opened_on;
        bool escape_closes;  // a key in the list's page closes nothing: the windows go by their buttons
    };
    const Row rows[] = {
        {"start window",
         [] {
             auto startup = std::make_unique<CDlgStartup>(nullptr);
             App().m_pMainWnd = startup.get();
             EXPECT_TRUE(startup->Create(CDlgStartup::IDD, nullptr));
             return startup;
         },
         kClose, kSelectionTree, false},
        {"NVR list",
         [] {
             auto list = std::make_unique<CDlgNVRList>(nullptr);
             EXPECT_TRUE(list->Create(CDlgNVRList::IDD, nullptr));
             return list;
         },
         kListBack, kSelectionTree, false},
        {"address conflicts",
         [] {
             auto conflicts = std::make_unique<CDlgConflictNVR>(nullptr);
             conflicts->m_addresses = {{0xC0A80114, {L"hall", L"hall"}}};
             EXPECT_TRUE(conflicts->Create(CDlgConflictNVR::IDD, nullptr));
             return conflicts;
         },
         IDCANCEL, kConflictTree, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        std::unique_ptr<CDialogPopup> window = row.open();
        window->ShowWindow(SW_SHOW);
        CheckOpenedRound(*window, row.first, row.opened_on, row.escape_closes);
        if (App().m_pMainWnd == window.get())
            App().m_pMainWnd = nullptr;
        window->DestroyWindow();
    }
}

// Each popup's round; and from each of its fields, Tab after a capital goes on to the next stop.
TEST_F(PopupTabOrder, EveryPopupTabsInTheOrderItShowsAndReachesEveryControl)
{
    {
        SCOPED_TRACE("add NVR");
        CDlgAddNVR add(nullptr);
        ASSERT_TRUE(add.Create(CDlgAddNVR::IDD, nullptr));
        add.ShowWindow(SW_SHOW);
        CheckRound(add);
        const HWND fields[] = {add.AddressEdit().GetSafeHwnd(), add.PortEdit().GetSafeHwnd(),
                               add.PasswordEdit().GetSafeHwnd(), add.ConnectButton().GetSafeHwnd()};
        for (size_t i = 0; i + 1 < std::size(fields); ++i)
            pagetest::ExpectTabGoesOnAfterACapital(fields[i], fields[i + 1]);
        add.DestroyWindow();
    }
    ASSERT_NE(ListedNvr(), nullptr);
    for (const bool deviceCode : {false, true}) {
        SCOPED_TRACE(deviceCode ? "password with the device code" : "password");
        CDlgNVRPassword popup(hub.GetNVRList().front(), deviceCode, nullptr);
        ASSERT_TRUE(popup.Create(CDlgNVRPassword::IDD, nullptr));
        popup.ShowWindow(SW_SHOW);
        CheckRound(popup);
        pagetest::ExpectTabGoesOnAfterACapital(popup.PasswordEdit().GetSafeHwnd(), ::GetDlgItem(popup.GetSafeHwnd(), kForgot));
        popup.DestroyWindow();
    }
}

// The main window's "N" shows the list again while its own button keeps the focus: the list
// takes it on its tree, as when it was first made, or no key would reach the list.
TEST_F(PopupTabOrder, TheNVRListShownAgainTakesTheFocusOnItsTree)
{
    StartNvr();
    CDlgNVRList list(nullptr);
    ASSERT_TRUE(list.Create(CDlgNVRList::IDD, nullptr));
    list.ShowWindow(SW_SHOW);
    uidrive::PressKey(uidrive::Key::tab, uidrive::kShift);
    ASSERT_EQ(::GetDlgCtrlID(::GetFocus()), kListBack);
    uidrive::PressKey(uidrive::Key::space);
    ASSERT_FALSE(list.IsWindowVisible());
    CDlgAddNVR other(nullptr);
    ASSERT_TRUE(other.Create(CDlgAddNVR::IDD, nullptr));
    other.ShowWindow(SW_SHOW);
    ASSERT_EQ(::GetFocus(), other.AddressEdit().GetSafeHwnd());
    list.ShowWindow(SW_SHOW);
    EXPECT_EQ(::GetFocus(), list.Page().Tree().GetSafeHwnd());
    other.DestroyWindow();
    list.DestroyWindow();
}

}  // namespace
}  // namespace shelltest
