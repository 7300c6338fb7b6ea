// The start window worked by keys alone, against nvrsim on 127.x: Tab reaches its buttons,
// Enter on "+" opens the add-by-address popup, whose fields take the address, port and password
// by keys, and Enter on the NVR's row logs in to it as a double click does.
#include "CDialogPopup.h"
#include "CDlgAddNVR.h"
#include "CDlgSelectNVR.h"
#include "CDlgStartup.h"
#include "CSetupDlg.h"
#include "ClickTable.h"
#include "ShellFixture.h"

namespace shelltest {
namespace {

constexpr int kRefresh = 1251;
constexpr int kAdd = 1323;

// The parameter: the Enter key pressed throughout, the main one or the number pad's.
class StartKeys : public ShellTest, public ::testing::WithParamInterface<uidrive::Key> {
protected:
    void TearDown() override
    {
        startup.reset();
        ShellTest::TearDown();
    }
    static HWND Focus() { return ::GetFocus(); }
    // Tab pressed until the focus reaches `target`, a few times at most.
    static bool TabTo(HWND target)
    {
        for (int i = 0; i < 5 && Focus() != target; ++i)
            uidrive::PressKey(uidrive::Key::tab);
        return Focus() == target;
    }
    // Where an edit's selection starts and ends.
    static std::pair<DWORD, DWORD> Selection(HWND edit)
    {
        DWORD start = 0, end = 0;
        ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    std::unique_ptr<CDlgStartup> startup;
};

TEST_P(StartKeys, TabReachesTheButtonsAndEnterOnTheNVRLogsIn)
{
    const uidrive::Key enter = GetParam();
    const uint16_t port = StartNvr();
    startup = std::make_unique<CDlgStartup>(nullptr);
    App().m_pMainWnd = startup.get();
    ASSERT_TRUE(startup->Create(CDlgStartup::IDD, nullptr));
    startup->ShowWindow(SW_SHOW);
    CDlgSelectNVR& page = startup->Page();
    const HWND tree = page.Tree().GetSafeHwnd();
    ASSERT_EQ(Focus(), tree);

    // From the tree, Tab goes to the buttons under it, left to right.
    uidrive::PressKey(uidrive::Key::tab);
    EXPECT_EQ(Focus(), pagetest::Item(page, kRefresh));
    uidrive::PressKey(uidrive::Key::tab);
    ASSERT_EQ(Focus(), pagetest::Item(page, kAdd));

    // Enter on "+": the popup, filled in by keys. Tab into the port field selects the default
    // port, so the port typed replaces it; a press into a field leaves the caret where it lands.
    std::wstring portTyped;
    std::pair<DWORD, DWORD> clicked{1, 0};
    pagetest::InsidePopup([&](CDialogPopup& popup) {
        auto* add = dynamic_cast<CDlgAddNVR*>(&popup);
        ASSERT_NE(add, nullptr);
        const HWND address = add->AddressEdit().GetSafeHwnd();
        ASSERT_EQ(Focus(), address);
        uidrive::Type(address, NvrAddressText());
        uidrive::PressKey(uidrive::Key::tab);
        const HWND portEdit = add->PortEdit().GetSafeHwnd();
        ASSERT_EQ(Focus(), portEdit);
        uidrive::Type(portEdit, std::to_wstring(port));
        portTyped = add->PortEdit().GetWindowText();
        uidrive::Click(address);
        clicked = Selection(address);
        ASSERT_TRUE(TabTo(add->PasswordEdit().GetSafeHwnd()));
        uidrive::Type(Focus(), L"admin");
        uidrive::PressKey(enter);
    });
    uidrive::PressKey(enter);
    EXPECT_EQ(portTyped, std::to_wstring(port));
    EXPECT_EQ(clicked.first, clicked.second) << "a press selected the address";
    ASSERT_TRUE(Wait([&] { return hub.GetNVRList().size() == 1 && page.ItemOf(hub.GetNVRList().front()) != nullptr; }));
    CNVRCmdIntra* added = hub.GetNVRList().front();

    // Back in the tree, Down selects the NVR; Space opens nothing, as in any tree; Enter logs in
    // to it and the main window takes the start window's place.
    ASSERT_TRUE(TabTo(tree));
    uidrive::PressKey(uidrive::Key::down);
    ASSERT_EQ(page.Tree().GetSelectedItem(), page.ItemOf(added));
    uidrive::PressKey(uidrive::Key::space);
    EXPECT_EQ(hub.ActiveNVR, nullptr);
    EXPECT_TRUE(startup->IsWindowVisible());
    uidrive::PressKey(enter);
    auto& manager = static_cast<CMainWndMgr&>(CMainWndMgr::Instance());
    ASSERT_TRUE(Wait([&] { return manager.GetWindow(0) != nullptr && manager.GetWindow(0)->IsWindowVisible(); }));
    EXPECT_EQ(hub.ActiveNVR, added);
    EXPECT_FALSE(startup->IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(EnterKeys, StartKeys, ::testing::Values(uidrive::Key::enter, uidrive::Key::keypad_enter),
                         [](const auto& info) { return info.param == uidrive::Key::enter ? std::string("Enter") : std::string("KeypadEnter"); });

}  // namespace
}  // namespace shelltest
