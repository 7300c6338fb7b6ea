// The main window manager and the main window.
#include "CDialogChild.h"
#include "CDlgAbout.h"
#include "CDlgMessageBox.h"
#include "CDlgSelLang.h"
#include "CSetupDlg.h"
#include "LangText.h"
#include "ScreenPicture.h"
#include "ShellFixture.h"
#include "ShellMessage.h"
#include "textkeys/LangKeys.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/screens.h"
#include "ui/CWnd.h"

namespace shelltest {
namespace {

// Stands for the start window: records the shell messages.
class ShellListener : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> received;

protected:
    afx_msg LRESULT OnShell(WPARAM wparam, LPARAM lparam)
    {
        received.emplace_back(wparam, lparam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ShellListener, CWnd)
    ON_MESSAGE(WM_SHELL, &ShellListener::OnShell)
END_MESSAGE_MAP()

class MainWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(listener.CreateEx(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        App().m_pMainWnd = &listener;
    }
    void TearDown() override
    {
        listener.DestroyWindow();
        ShellTest::TearDown();
    }
    CMainWndMgr& Manager() { return static_cast<CMainWndMgr&>(CMainWndMgr::Instance()); }
    CSetupDlg& Open()
    {
        Manager().OnTabs(IMainWndMgr::TAB_ALL, 1, 0);
        return *Manager().GetWindow(0);
    }
    CWnd* Child(CSetupDlg& window, int id) { return window.GetDlgItem(id); }
    CRect PlaceOf(CSetupDlg& window, int id)
    {
        CRect place;
        Child(window, id)->GetWindowRect(&place);
        window.ScreenToClient(&place);
        return place;
    }

    ShellListener listener;
};

TEST_F(MainWindowTest, OpensWithConfigurationAndLogOnTheThirdAndFourthSlots)
{
    CSetupDlg& window = Open();
    ASSERT_TRUE(window.IsWindowVisible());
    EXPECT_EQ(window.GetTabs(), 15u);
    EXPECT_EQ(window.GetActiveTab(), static_cast<unsigned long>(kTabConfig));
    EXPECT_EQ(window.GetWindowText(), L"Rivozor-" + GetLangText(IDS_CONFIG));
    EXPECT_FALSE(Child(window, 1244)->IsWindowVisible());
    EXPECT_FALSE(Child(window, 1245)->IsWindowVisible());
    EXPECT_TRUE(Child(window, 1246)->IsWindowVisible());
    EXPECT_TRUE(Child(window, 1248)->IsWindowVisible());
    EXPECT_EQ(PlaceOf(window, 1246).left, 218);
    EXPECT_EQ(PlaceOf(window, 1248).left, 322);
    CDialogChild* config = GetTabPage(kTabConfig);
    ASSERT_TRUE(::IsWindow(config->GetSafeHwnd()));
    EXPECT_EQ(::GetParent(config->GetSafeHwnd()), window.GetSafeHwnd());
    EXPECT_TRUE(config->IsWindowVisible());

    // The log tab, then the active tab's button again: nothing changes.
    uidrive::Click(Child(window, 1248)->GetSafeHwnd());
    EXPECT_EQ(window.GetActiveTab(), static_cast<unsigned long>(kTabLog));
    EXPECT_EQ(window.GetWindowText(), L"Rivozor-" + GetLangText(IDS_LOG));
    EXPECT_FALSE(config->IsWindowVisible());
    uidrive::Click(Child(window, 1248)->GetSafeHwnd());
    EXPECT_EQ(window.GetActiveTab(), static_cast<unsigned long>(kTabLog));
}

TEST_F(MainWindowTest, CloseAsksAndIsRefusedWhileBusy)
{
    CSetupDlg& window = Open();
    messages.answer = IDCANCEL;
    uidrive::Click(Child(window, 1105)->GetSafeHwnd());
    EXPECT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(window.GetTabs(), 15u);

    messages.answer = IDOK;
    Manager().IncBusy();
    uidrive::Click(Child(window, 1105)->GetSafeHwnd());
    EXPECT_EQ(window.GetTabs(), 15u) << "a modal popup of the selection page runs";
    Manager().DecBusy();

    ::SendMessageW(window.GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(window.GetTabs(), 0u);
    ASSERT_TRUE(Wait([&] { return !listener.received.empty(); }));
    EXPECT_EQ(listener.received.front().first, reinterpret_cast<WPARAM>(window.GetSafeHwnd()));
    EXPECT_EQ(listener.received.front().second, kShellEndProgram);
}

TEST_F(MainWindowTest, ResetMakesNewPagesButKeepsTheLogPage)
{
    Open();
    CDialogChild* log = GetTabPage(kTabLog);
    CDialogChild* config = GetTabPage(kTabConfig);
    CSetupDlg* before = Manager().GetWindow(0);
    Manager().Reset();
    EXPECT_EQ(GetTabPage(kTabLog), log);
    EXPECT_FALSE(::IsWindow(log->GetSafeHwnd())) << "its window went with the old main window";
    EXPECT_NE(Manager().GetWindow(0), before);
    (void)config;
    CSetupDlg& again = Open();
    EXPECT_TRUE(again.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(GetTabPage(kTabConfig)->GetSafeHwnd()));
}

// After the log-in the keys reach every part of the window: the caption's buttons and the
// tabs by Tab both ways, the pages by Ctrl+Tab, the home page's links by the arrows and Enter.
TEST_F(MainWindowTest, WorkedByKeysFromTheFirstLinkOfTheHomePage)
{
    hub.SetActivePage(0);  // as after a log-in: an earlier case left the home page chosen
    CSetupDlg& window = Open();
    const auto focus_id = [] { return ::GetDlgCtrlID(::GetFocus()); };
    constexpr int kSystemLinks = 1303;
    ASSERT_TRUE(Wait([&] { return focus_id() == kSystemLinks; })) << focus_id();

    // The disabled home button is passed over; the language button is hidden (command line).
    const std::vector<int> back{1248, 1246, 1105, 1103, 1104, 1106};
    for (int expected : back) {
        uidrive::PressKey(uidrive::Key::tab, uidrive::kShift);
        EXPECT_EQ(focus_id(), expected);
    }
    const std::vector<int> forward{1104, 1103, 1105, 1246, 1248, kSystemLinks};
    for (int expected : forward) {
        uidrive::PressKey(uidrive::Key::tab);
        EXPECT_EQ(focus_id(), expected);
    }

    const auto focus_in = [](unsigned long tab) { return ::IsChild(GetTabPage(tab)->GetSafeHwnd(), ::GetFocus()) != FALSE; };
    uidrive::PressKey(uidrive::Key::tab, uidrive::kControl);
    EXPECT_EQ(window.GetActiveTab(), static_cast<unsigned long>(kTabLog));
    EXPECT_TRUE(focus_in(kTabLog));
    uidrive::PressKey(uidrive::Key::tab, static_cast<uidrive::Modifiers>(uidrive::kControl | uidrive::kShift));
    EXPECT_EQ(window.GetActiveTab(), static_cast<unsigned long>(kTabConfig));
    ASSERT_EQ(focus_id(), kSystemLinks);

    // The system panel's second link opens the network page; its tabs go by the arrows.
    uidrive::PressKey(uidrive::Key::down);
    uidrive::PressKey(uidrive::Key::enter);
    EXPECT_EQ(hub.ActivePage, 15);
    EXPECT_EQ(focus_id(), 1330);
    uidrive::PressKey(uidrive::Key::right);
    EXPECT_EQ(focus_id(), 1331);
    // With no NVR to ask, the time page's clock tick fails each second and says so in a
    // balloon at the NVR's clock: the keys stay on the tab the arrow chose.
    const size_t told = balloons.texts.size();
    ASSERT_TRUE(Wait([&] { return balloons.texts.size() > told; }));
    EXPECT_EQ(focus_id(), 1331);
    EXPECT_TRUE(focus_in(kTabConfig));
    Shot(window.GetSafeHwnd(), "main-keys-time");
}

// The window's own tabs go by the arrows too: the log page's readings, refused after the key,
// are told in balloons and the keys stay on the log tab.
TEST_F(MainWindowTest, TheLogTabChosenByTheArrowsKeepsTheKeysWhenItsReadingsAreRefused)
{
    CNVRCmdIntra* intra = ListedNvr();
    ASSERT_NE(intra, nullptr);
    hub.SetActiveNVR(intra, 1, false);
    for (const uint16_t code : {104, 112})
        nvr.knobs[code].refuseWith = 1;
    CSetupDlg& window = Open();
    const auto focus_id = [] { return ::GetDlgCtrlID(::GetFocus()); };
    const HWND config = Child(window, 1246)->GetSafeHwnd();
    ASSERT_EQ(uidrive::Click(config), config);
    ASSERT_EQ(focus_id(), 1246);

    server->holdReplies = true;
    uidrive::PressKey(uidrive::Key::right);
    EXPECT_EQ(window.GetActiveTab(), static_cast<unsigned long>(kTabLog));
    EXPECT_EQ(focus_id(), 1248);
    ASSERT_TRUE(Wait([&] { return server->HeldReplies() >= 2; })) << server->HeldReplies();
    const size_t told = balloons.texts.size();
    server->holdReplies = false;
    server->ReleaseHeld(false);
    Rest();
    EXPECT_GT(balloons.texts.size(), told) << "the refusals are told";
    EXPECT_EQ(focus_id(), 1248);
}

// "L" and "?" open the language picker and the about box, modally.
TEST_F(MainWindowTest, LanguageAndAboutButtonsOpenTheirPopups)
{
    App().SetCommandLine(L"");
    InitLanguageId();
    CSetupDlg& window = Open();
    ASSERT_TRUE(Child(window, 1441)->IsWindowVisible());
    for (const int id : {1441, 1104}) {
        bool opened = false;
        platform::PostToUiThread([&opened, id] {
            CDialogPopup* popup = CDialogPopup::GetModalCount() > 0 ? CDialogPopup::GetModalAt(0) : nullptr;
            opened = popup != nullptr && (id == 1441 ? dynamic_cast<CDlgSelLang*>(popup) != nullptr
                                                     : dynamic_cast<CDlgAbout*>(popup) != nullptr);
            if (popup != nullptr)
                ::SendMessageW(popup->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        });
        uidrive::Click(Child(window, id)->GetSafeHwnd());
        EXPECT_TRUE(opened) << id;
    }
}

TEST_F(MainWindowTest, MinimiseButtonMinimises)
{
    CSetupDlg& window = Open();
    uidrive::Click(Child(window, 1103)->GetSafeHwnd());
    EXPECT_TRUE(window.IsIconic());
}

// Started with a language on the command line, the window has no language button.
TEST_F(MainWindowTest, CommandLineLanguageHidesTheLanguageButton)
{
    EXPECT_TRUE(IsCmdLineLanguage());
    CSetupDlg& window = Open();
    EXPECT_FALSE(Child(window, 1441)->IsWindowVisible());
}

// The program's own message boxes, shown as they are outside the tests.
class ShownMessageBoxes : public vudo::IMessageBoxHost {
public:
    int ShowTextMessage(HWND owner, const std::wstring& text, int flags) override
    {
        return ::ShowTextMessage(owner, text, flags);
    }
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& title, int flags) override
    {
        return ::ShowMessageBox(owner, text, title, flags);
    }
};

// On a 1600 x 1000 screen the main window opens centred; moved away from there by its user,
// the popups its buttons open (the about box, the quit question) open centred over it.
class MainWindowPopups : public MainWindowTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        platform::SetScreensForTest(std::vector<platform::ScreenDescription>{
            {L"screen", L"", {0, 0, 1600, 1000}, {0, 0, 1600, 1000}, true, true}});
        MainWindowTest::SetUp();
        if (GetParam() != 1033) {
            MainWindowTest::TearDown();
            StartShell(GetParam());
            ASSERT_TRUE(listener.CreateEx(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
            App().m_pMainWnd = &listener;
        }
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        platform::SetScreensForTest(std::nullopt);
    }
    static CPoint Centre(HWND window)
    {
        CRect r;
        ::GetWindowRect(window, &r);
        return r.CenterPoint();
    }
};

TEST_P(MainWindowPopups, OpenCentredOverTheMainWindow)
{
    CSetupDlg& window = Open();
    const CPoint opened = Centre(window.GetSafeHwnd());
    EXPECT_LE(std::abs(opened.x - 800) + std::abs(opened.y - 500), 1) << "the main window opens centred on the screen";
    window.SetWindowPos(nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const CPoint centre = Centre(window.GetSafeHwnd());

    // The difference of the popup's centre from the main window's, once it shows.
    const auto offset_of_popup = [&](int button) {
        CSize offset(-9999, -9999);
        platform::PostToUiThread([&] {
            CDialogPopup* popup = CDialogPopup::GetModalCount() > 0 ? CDialogPopup::GetModalAt(0) : nullptr;
            if (popup == nullptr)
                return;
            const CPoint at = Centre(popup->GetSafeHwnd());
            offset = CSize(at.x - centre.x, at.y - centre.y);
            if (dynamic_cast<CDlgMessageBox*>(popup) != nullptr) {
                EXPECT_TRUE(uidrive::SaveScreenPng(window.GetSafeHwnd(), std::string(RIVOZOR_SHOT_DIR) +
                                                                             "/102-quit-question-" + Suffix() + ".png"));
            }
            uidrive::Click(::GetDlgItem(popup->GetSafeHwnd(), CDlgMessageBox::kClose));  // both boxes' X
        });
        uidrive::Click(Child(window, button)->GetSafeHwnd());
        return offset;
    };
    ShownMessageBoxes shown;
    vudo::SetMessageBoxHost(&shown);
    for (const int button : {1104, 1105}) {
        const CSize offset = offset_of_popup(button);
        EXPECT_LE(std::abs(offset.cx), 1) << button;
        EXPECT_LE(std::abs(offset.cy), 1) << button;
    }
    vudo::SetMessageBoxHost(&messages);
    EXPECT_EQ(window.GetTabs(), 15u) << "the quit question was cancelled";
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowPopups, testing::Values(1033, 2052),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 1033 ? "en" : "zh"; });

TEST(MainWndMgr, BusyCountsUpAndDown)
{
    CMainWndMgr manager;
    manager.IncBusy();
    manager.IncBusy();
    EXPECT_EQ(manager.DecBusy(), 1);
    EXPECT_EQ(manager.GetBusy(), 1);
}

}  // namespace
}  // namespace shelltest
