// The start window, the selection page, the conflict list and the NVR list popup inside the
// network lab (scripts/netlab run), against nvrsim --lab: real windows offscreen, the real
// search, real sockets.
#include "CDlgConflictNVR.h"
#include "CDlgNVRList.h"
#include "CDlgNVRPassword.h"
#include "CDlgSelectNVR.h"
#include "CDlgStartup.h"
#include "CNVRCameraList.h"
#include "CSetupDlg.h"
#include "LabSim.h"
#include "LangText.h"
#include "ShellFixture.h"
#include "textkeys/LangKeys.h"
#include "platform/time/clock.h"
#include "ui/top_level.h"

#include <algorithm>
#include <arpa/inet.h>
#include <set>
#include <sstream>

namespace shelltest {
namespace {

std::vector<std::string> PeerAddresses()
{
    std::vector<std::string> words;
    std::istringstream in(std::getenv("RIVOZOR_LAB_PEER_ADDRS") ? std::getenv("RIVOZOR_LAB_PEER_ADDRS") : "");
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

uint32_t Ip(const std::string& text) { return ntohl(inet_addr(text.c_str())); }

const std::string kLongName(60, 'N');  // fills the name field: no zero byte after it

class ShellLabTest : public ShellTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        StartShell(GetParam(), true);
        peers = PeerAddresses();
        ASSERT_GE(peers.size(), 3u);
        sim = std::make_unique<labtest::LabSim>(std::vector<std::string>{peers[0] + ",name=门口录像机,twin=twin-nvr", peers[1] + ",name=",
                                                  peers[2] + ",name=" + kLongName});
        ASSERT_TRUE(sim->Ready());
    }
    void TearDown() override
    {
        startup.reset();
        ShellTest::TearDown();
        sim.reset();
    }
    CDlgSelectNVR& Page() { return startup->Page(); }
    // The start window, as the application opens it (not modal: the test drives it).
    void OpenStartWindow()
    {
        startup = std::make_unique<CDlgStartup>(nullptr);
        App().m_pMainWnd = startup.get();
        ASSERT_TRUE(startup->Create(CDlgStartup::IDD, nullptr));
        startup->ShowWindow(SW_SHOW);
        ASSERT_TRUE(Wait([&] { return Page().Tree().GetCount() >= 4; }, 15000));
    }
    std::set<std::wstring> Texts(CTreeCtrl& tree)
    {
        std::set<std::wstring> texts;
        for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
            texts.insert(tree.GetItemText(item));
        return texts;
    }
    HTREEITEM ItemNamed(CTreeCtrl& tree, const std::wstring& text)
    {
        for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == text)
                return item;
        return nullptr;
    }
    void DoubleClick(CTreeCtrl& tree, HTREEITEM item)
    {
        RECT place{};
        RECT client{};
        tree.SelectItem(item);
        tree.GetItemRect(item, &place, TRUE);
        // A long name runs past the tree's edge: the user aims at the part that shows.
        tree.GetClientRect(&client);
        place.right = std::min(place.right, client.right);
        const HWND hit =
            uidrive::DoubleClick(tree.GetSafeHwnd(), POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
        EXPECT_EQ(hit, tree.GetSafeHwnd());
    }
    // The password popup once it shows, from inside its modal loop; null when none opens.
    static CDlgNVRPassword* ShownPasswordPopup()
    {
        CDlgNVRPassword* popup = nullptr;
        uidrive::WaitUntil([&] {
            for (std::size_t i = 0; i < CDialogPopup::GetModalCount(); ++i)
                if (auto* found = dynamic_cast<CDlgNVRPassword*>(CDialogPopup::GetModalAt(static_cast<uint32_t>(i))))
                    popup = found;
            return popup != nullptr && popup->IsWindowVisible();
        }, 5000);
        return popup;
    }
    // Answers the password popup that the next double click opens.
    static void AnswerPassword(const std::wstring& password, bool* answered)
    {
        platform::PostToUiThread([password, answered] {
            CDlgNVRPassword* popup = ShownPasswordPopup();
            if (popup == nullptr)
                return;
            *answered = true;
            // The window system calls the popup what it draws, in the language in use.
            EXPECT_EQ(popup->GetTitle(), GetLangText(IDS_PASSWORD));
            EXPECT_EQ(platform::ui::WindowSystemTitle(popup->GetSafeHwnd()), GetLangText(IDS_PASSWORD));
            if (password.empty()) {
                ::SendMessageW(popup->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
                return;
            }
            uidrive::Type(popup->PasswordEdit().GetSafeHwnd(), password);
            uidrive::Click(popup->OkButton().GetSafeHwnd());
        });
    }

    std::vector<std::string> peers;
    std::unique_ptr<labtest::LabSim> sim;
    std::unique_ptr<CDlgStartup> startup;
};

TEST_P(ShellLabTest, ListsEveryNVRByItsNameSerialOrAddress)
{
    OpenStartWindow();
    const std::set<std::wstring> texts = Texts(Page().Tree());
    EXPECT_TRUE(texts.count(L"门口录像机")) << "a UTF-8 name";
    EXPECT_TRUE(texts.count(L"twin-nvr"));
    EXPECT_TRUE(texts.count(L"SIMNVR00000010000000")) << "no name: the serial";
    EXPECT_TRUE(texts.count(std::wstring(60, L'N'))) << "60 bytes without a zero";

    // Two NVRs claim the first address: "!" shows and alternates with each tick of its timer.
    CTsButtonST& conflict = Page().ConflictButton();
    EXPECT_TRUE(Page().HasConflict());
    EXPECT_TRUE(conflict.IsWindowVisible());
    const UINT row = conflict.GetPictureRow();
    ::SendMessageW(Page().GetSafeHwnd(), WM_TIMER, CDlgSelectNVR::kBlinkTimer, 0);
    EXPECT_NE(conflict.GetPictureRow(), row);
    ::SendMessageW(Page().GetSafeHwnd(), WM_TIMER, CDlgSelectNVR::kBlinkTimer, 0);
    EXPECT_EQ(conflict.GetPictureRow(), row);
    Shot(startup->GetSafeHwnd(), "159-nvrs");

    // "!" lists the shared address with both names.
    bool checked = false;
    platform::PostToUiThread([&] {
        CDlgConflictNVR* popup = nullptr;
        uidrive::WaitUntil([&] { return (popup = dynamic_cast<CDlgConflictNVR*>(CDialogPopup::GetModalAt(0))) != nullptr; }, 5000);
        if (popup == nullptr)
            return;
        CTreeCtrl& tree = popup->Tree();
        HTREEITEM top = tree.GetRootItem();
        checked = top != nullptr && tree.GetNextSiblingItem(top) == nullptr &&
                  tree.GetItemText(top) == std::wstring(peers[0].begin(), peers[0].end());
        std::set<std::wstring> names;
        for (HTREEITEM child = tree.GetChildItem(top); child != nullptr; child = tree.GetNextSiblingItem(child))
            names.insert(tree.GetItemText(child));
        checked = checked && names == std::set<std::wstring>{L"门口录像机", L"twin-nvr"};
        Shot(popup->GetSafeHwnd(), "201-list");
        // Enter does not close it; Escape does.
        ::SendMessageW(popup->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
        checked = checked && popup->IsWindowVisible();
        ::SendMessageW(popup->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    });
    uidrive::Click(conflict.GetSafeHwnd());
    EXPECT_TRUE(checked);
    EXPECT_EQ(CMainWndMgr::Instance().GetBusy(), 0);
}

TEST_P(ShellLabTest, DoubleClickLogsInAndOpensTheMainWindow)
{
    OpenStartWindow();
    CTreeCtrl& tree = Page().Tree();
    HTREEITEM first = ItemNamed(tree, L"SIMNVR00000010000000");
    ASSERT_NE(first, nullptr);

    // Cancel in the password popup changes nothing.
    bool answered = false;
    AnswerPassword(L"", &answered);
    DoubleClick(tree, first);
    EXPECT_TRUE(answered);
    EXPECT_EQ(hub.ActiveNVR, nullptr);
    EXPECT_TRUE(startup->IsWindowVisible());

    answered = false;
    AnswerPassword(L"admin", &answered);
    DoubleClick(tree, first);
    ASSERT_TRUE(answered);
    auto& manager = static_cast<CMainWndMgr&>(CMainWndMgr::Instance());
    CSetupDlg* window = manager.GetWindow(0);
    ASSERT_TRUE(Wait([&] { return window->IsWindowVisible() && !hub.NVRAbility.SerialNumber.empty(); }));
    EXPECT_FALSE(startup->IsWindowVisible());
    EXPECT_EQ(hub.NVRAbility.SerialNumber, "SIMNVR00000010000000");
    EXPECT_EQ(hub.NVRAbility.DeviceCode.size(), 15u);
    EXPECT_GT(hub.NVRAbility.CamerasInUse, 0u);
    // The camera list arrived in its full layout.
    EXPECT_TRUE(Wait([&] { return CNVRCameraList::Instance().CameraListLayout == 3; }));

    // "N" shows the NVR list beside the main window; a double click there switches the NVR
    // and hides the list, and the main window stays.
    uidrive::Click(window->GetDlgItem(1106)->GetSafeHwnd());
    CDlgNVRList* list = window->GetNVRList();
    ASSERT_TRUE(list->IsWindowVisible());
    CRect main, popup;
    window->GetWindowRect(&main);
    list->GetWindowRect(&popup);
    EXPECT_EQ(popup.TopLeft(), CPoint(main.right - 217, main.top + 37));
    ASSERT_TRUE(Wait([&] { return list->Page().Tree().GetCount() >= 4; }));
    Shot(window->GetSafeHwnd(), "102-config");
    Shot(list->GetSafeHwnd(), "178-list");
    window->SetWindowPos(nullptr, main.left + 30, main.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    window->GetWindowRect(&main);
    list->GetWindowRect(&popup);
    EXPECT_EQ(popup.TopLeft(), CPoint(main.right - 217, main.top + 37));

    answered = false;
    AnswerPassword(L"admin", &answered);
    CTreeCtrl& listTree = list->Page().Tree();
    DoubleClick(listTree, ItemNamed(listTree, std::wstring(60, L'N')));
    ASSERT_TRUE(Wait([&] { return hub.ActiveNVR != nullptr && hub.ActiveNVR->GetIP() == Ip(peers[2]); }));
    EXPECT_FALSE(list->IsWindowVisible());
    EXPECT_TRUE(window->IsWindowVisible());
}

// Keys alone: Down to a found NVR, Enter asks for its password (Escape there changes nothing),
// and the password typed with Enter logs in to it.
TEST_P(ShellLabTest, EnterOnAFoundNVRAsksItsPasswordAndLogsIn)
{
    OpenStartWindow();
    CTreeCtrl& tree = Page().Tree();
    const HTREEITEM wanted = ItemNamed(tree, L"SIMNVR00000010000000");
    ASSERT_NE(wanted, nullptr);
    ASSERT_EQ(::GetFocus(), tree.GetSafeHwnd());
    uidrive::PressKey(uidrive::Key::home);
    for (UINT i = 0; i < tree.GetCount() && tree.GetSelectedItem() != wanted; ++i)
        uidrive::PressKey(uidrive::Key::down);
    ASSERT_EQ(tree.GetSelectedItem(), wanted);

    // Answers the password popup the next Enter opens, by keys into its focused password field.
    auto answer = [](const std::wstring& password, bool* answered) {
        platform::PostToUiThread([password, answered] {
            CDlgNVRPassword* popup = ShownPasswordPopup();
            if (popup == nullptr)
                return;
            *answered = true;
            EXPECT_EQ(::GetFocus(), popup->PasswordEdit().GetSafeHwnd());
            if (password.empty()) {
                uidrive::PressKey(uidrive::Key::escape);
                return;
            }
            uidrive::Type(::GetFocus(), password);
            uidrive::PressKey(uidrive::Key::enter);
        });
    };
    bool answered = false;
    answer(L"", &answered);
    uidrive::PressKey(uidrive::Key::enter);
    EXPECT_TRUE(answered);
    EXPECT_EQ(hub.ActiveNVR, nullptr);
    EXPECT_TRUE(startup->IsWindowVisible());

    answered = false;
    answer(L"admin", &answered);
    ASSERT_EQ(::GetFocus(), tree.GetSafeHwnd());
    uidrive::PressKey(uidrive::Key::keypad_enter);
    ASSERT_TRUE(answered);
    auto& manager = static_cast<CMainWndMgr&>(CMainWndMgr::Instance());
    ASSERT_TRUE(Wait([&] {
        return manager.GetWindow(0) != nullptr && manager.GetWindow(0)->IsWindowVisible() && !hub.NVRAbility.SerialNumber.empty();
    }));
    EXPECT_EQ(hub.NVRAbility.SerialNumber, "SIMNVR00000010000000");
    EXPECT_FALSE(startup->IsWindowVisible());
}

// The active NVR falls silent: 30 s later (virtual time) the main windows are rebuilt, the
// start window is back and a search runs; while an update runs, only the flag clears.
TEST_P(ShellLabTest, SilencedActiveNVRBringsTheListBack)
{
    platform::VirtualClock clock;
    OpenStartWindow();
    CTreeCtrl& tree = Page().Tree();
    bool answered = false;
    AnswerPassword(L"admin", &answered);
    DoubleClick(tree, ItemNamed(tree, L"SIMNVR00000010000000"));
    auto& manager = static_cast<CMainWndMgr&>(CMainWndMgr::Instance());
    CSetupDlg* window = manager.GetWindow(0);
    ASSERT_TRUE(Wait([&] { return window->IsWindowVisible() && hub.ActiveNVR != nullptr; }));
    CDialogChild* log = GetTabPage(kTabLog);

    sim->Command("silent " + peers[1] + " on");
    sim->Command("drop " + peers[1]);
    ASSERT_TRUE(Wait([&] { return hub.ActiveNVR->GetState() != 1; }));
    clock.Advance(29000);
    EXPECT_NE(hub.ActiveNVR, nullptr);
    clock.Advance(1000);
    ASSERT_TRUE(Wait([&] { return startup->IsWindowVisible(); }));
    EXPECT_EQ(hub.ActiveNVR, nullptr);
    EXPECT_NE(manager.GetWindow(0), window) << "rebuilt";
    EXPECT_FALSE(manager.GetWindow(0)->IsWindowVisible());
    EXPECT_EQ(GetTabPage(kTabLog), log);

    // Again, with an update running: the flag clears and the windows stay.
    sim->Command("silent " + peers[1] + " off");
    ASSERT_TRUE(Wait([&] { return ItemNamed(tree, L"SIMNVR00000010000000") != nullptr; }, 15000));
    answered = false;
    AnswerPassword(L"admin", &answered);
    DoubleClick(tree, ItemNamed(tree, L"SIMNVR00000010000000"));
    window = manager.GetWindow(0);
    ASSERT_TRUE(Wait([&] { return window->IsWindowVisible() && hub.ActiveNVR != nullptr; }));
    hub.UpdateInProgress = true;
    sim->Command("silent " + peers[1] + " on");
    sim->Command("drop " + peers[1]);
    ASSERT_TRUE(Wait([&] { return hub.ActiveNVR->GetState() != 1; }));
    clock.Advance(30000);
    ASSERT_TRUE(Wait([&] { return !hub.UpdateInProgress; }));
    Rest();  // a way back to the list would be a message posted by now
    EXPECT_EQ(manager.GetWindow(0), window);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_FALSE(startup->IsWindowVisible());
}

// The NVR's system information arrives cut short: the page says so at the tree.
TEST_P(ShellLabTest, TruncatedReplyIsReportedAtTheTree)
{
    OpenStartWindow();
    sim->Command("truncate " + peers[1] + " 51");
    CTreeCtrl& tree = Page().Tree();
    bool answered = false;
    AnswerPassword(L"admin", &answered);
    DoubleClick(tree, ItemNamed(tree, L"SIMNVR00000010000000"));
    const std::wstring expected = GetLangText(IDS_RESPOND_FORMAT_ERROR);
    EXPECT_TRUE(Wait([&] { return std::find(balloons.texts.begin(), balloons.texts.end(), expected) != balloons.texts.end(); }));
    EXPECT_TRUE(hub.NVRAbility.SerialNumber.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, ShellLabTest, ::testing::Values(1033, 2052),
                         [](const auto& info) { return info.param == 2052 ? std::string("zh") : std::string("en"); });

}  // namespace
}  // namespace shelltest
