// The main window manager and the main window.
#include "CDialogChild.h"
#include "CDlgAbout.h"
#include "CDlgSelLang.h"
#include "CSetupDlg.h"
#include "LangText.h"
#include "ShellFixture.h"
#include "ShellMessage.h"
#include "textkeys/LangKeys.h"
#include "platform/windows/event_loop.h"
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
