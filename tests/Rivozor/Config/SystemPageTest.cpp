// The system page against nvrsim over TCP: live figures every 3 s while shown, system commands.
#include "CDlgNVRSysDnyInfo.h"
#include "LangText.h"
#include "ListScrolling.h"
#include "PageTestTools.h"
#include "platform/windows/event_loop.h"
#include "textkeys/LangKeys.h"
#include "ui/CWinApp.h"
#include "ui/window_ops.h"

#include <memory>

namespace {

using pagetest::BalloonPointsAt;
using pagetest::Click;
using pagetest::PageFixture;

// Runs the system page against a simulated NVR and checks what the user would see and what reaches
// the server. A test changes `state`, from which the NVR answers, then opens the page or advances
// the clock by one figure period, and reads the figures list back by its row labels. Questions and
// balloons raised by button presses are read from `messages` and `balloons`. Values set before
// OpenSystemPage are in the first reply; later ones need another period to show. The page is
// closed before the base fixture is torn down.
class SystemPage : public PageFixture {
protected:
    void TearDown() override
    {
        CloseSystemPage();
        PageFixture::TearDown();
    }

    // The page made and shown as the host shows it; its first figures have arrived.
    CDlgNVRSysDnyInfo& OpenSystemPage()
    {
        // The window is created first and the hub told afterwards, since choosing page 16 is what
        // shows it and starts its requests. Drain then lets the first reply in, so callers can
        // read figures at once.
        page = std::make_unique<CDlgNVRSysDnyInfo>();
        EXPECT_TRUE(page->Create(CDlgNVRSysDnyInfo::IDD, nullptr));
        hub.SetActivePage(16);
        Drain();
        return *page;
    }
    void CloseSystemPage()
    {
        // The window goes before its object. With no page this does nothing, so a test may close
        // the page itself and TearDown can still call it again.
        if (page && IsValidWindow(page.get()))
            page->DestroyWindow();
        page.reset();
    }

    // The value beside the row of this text; "?" when there is no such row.
    std::wstring Value(const std::wstring& text)
    {
        // Takes the label as displayed, not a language key, and compares it with column 0; the
        // value is in column 1. The "?" for a missing row differs from "--", which a row that is
        // present shows for an unknown value.
        CListCtrlCl& list = page->FigureList();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemText(row, 0) == text)
                return list.GetItemText(row, 1);
        }
        return L"?";
    }
    std::wstring Value(const std::wstring& first, const std::wstring& second)
    {
        // Port rows have a label of two translated parts joined by one space, so both keys are
        // looked up before the search.
        return Value(GetLangText(first) + L" " + GetLangText(second));
    }
    std::wstring Key(const std::wstring& key) { return Value(GetLangText(key)); }

    std::unique_ptr<CDlgNVRSysDnyInfo> page;
};

TEST_F(SystemPage, FiguresOfTheSimulatedNvr)
{
    // The high byte is the whole percent and the low byte the tenth: 0x0C is 12 and 0x05 is 5,
    // giving 12.5%.
    state.system.cpuLoad = 0x0C05;
    // Total in the upper 16 bits, used in the lower: 1000 - 250 leaves 750 free, and 250 / 1000 is
    // 25.00%.
    state.system.memory = (1000u << 16) | 250u;
    // Packed like the memory, bandwidth above and use below. Port 1 uses 100 of 1000, which is
    // 10.00%; port 2 claims 200 of 100, so both its rows show "--".
    state.system.interfaces = {{1, (1000u << 16) | 100u}, {2, (100u << 16) | 200u}};
    state.system.diskTotal = 2000000;
    state.system.diskFree = 1500000;
    state.system.version = "4.19.0-sim";
    OpenSystemPage();
    EXPECT_EQ(Key(IDS_SYSINFO_CPUPRE), L"12.5%");
    EXPECT_EQ(Key(IDS_SYSINFO_MEMORYALL), L"1000");
    EXPECT_EQ(Key(IDS_SYSINFO_MEMORYFREE), L"750");
    EXPECT_EQ(Key(IDS_SYSINFO_MEMORYPRE), L"25.00%");
    EXPECT_EQ(Key(IDS_SYSINFO_DISKALL), L"2000000");
    EXPECT_EQ(Key(IDS_SYSINFO_DISKFREE), L"1500000");
    EXPECT_EQ(Value(IDS_NETWORK_ETH1, IDS_SYSINFO_ETHBDWIDTH), L"1000");
    EXPECT_EQ(Value(IDS_NETWORK_ETH1, IDS_SYSINFO_BDWIDTH_PRE), L"10.00%");
    // A port using more than it has shows nothing it could mislead with.
    EXPECT_EQ(Value(IDS_NETWORK_ETH2, IDS_SYSINFO_ETHBDWIDTH), L"--");
    EXPECT_EQ(Value(IDS_NETWORK_ETH2, IDS_SYSINFO_BDWIDTH_PRE), L"--");
    EXPECT_EQ(Key(IDS_SYSINFO_OSVERSION), L"4.19.0-sim");
}

TEST_F(SystemPage, WithoutPortsTheDiskIsUnknownAndTheTailsAreStillRead)
{
    state.system.interfaces.clear();
    state.system.uptime = 59;
    // Each temperature is a signed byte: 0xF6 is 246 - 256 = -10. Zero means no reading and shows
    // as "--".
    state.system.temperatures = {0, 0xF6, 37};
    OpenSystemPage();
    EXPECT_EQ(Key(IDS_SYSINFO_DISKALL), L"--");
    EXPECT_EQ(Key(IDS_SYSINFO_DISKFREE), L"--");
    EXPECT_EQ(Value(IDS_NETWORK_ETH1, IDS_SYSINFO_ETHBDWIDTH), L"--");
    EXPECT_EQ(Key(IDS_SYSINFO_WORKTIME), L"59" + GetLangText(IDS_SYSINFO_WORKTIME_SECOND));
    EXPECT_EQ(Key(IDS_SYSINFO_MBTEMP), L"--");
    EXPECT_EQ(Key(IDS_SYSINFO_CPUTEMP), L"-10\u2103");
    EXPECT_EQ(Key(IDS_SYSINFO_SYSHDTEMP), L"37\u2103");
}

TEST_F(SystemPage, RunningTimes)
{
    const std::wstring d = GetLangText(IDS_SYSINFO_WORKTIME_DAY), h = GetLangText(IDS_SYSINFO_WORKTIME_HOUR),
                       m = GetLangText(IDS_SYSINFO_WORKTIME_MINUTE), s = GetLangText(IDS_SYSINFO_WORKTIME_SECOND),
                       sep = GetLangText(IDS_SYSINFO_WORKTIME_DELI);
    // Leading units that are zero are dropped, and so are zero minutes after an hour: 3600 gives
    // "1 hour, 00 seconds". Seconds always appear, padded to two digits. The first case, 90061
    // seconds, has one of every unit.
    const struct {
        uint32_t seconds;
        std::wstring text;
    } cases[] = {
        {86400 + 3600 + 60 + 1, L"1" + d + sep + L"1" + h + sep + L"1" + m + sep + L"01" + s},
        {59, L"59" + s},
        {3600, L"1" + h + sep + L"00" + s},
        {120, L"2" + m + sep + L"00" + s},
    };
    OpenSystemPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        state.system.uptime = c.seconds;
        // The page is already open, so the new time shows only after the next periodic request.
        Advance(CDlgNVRSysDnyInfo::kFigurePeriodMs);
        EXPECT_EQ(Key(IDS_SYSINFO_WORKTIME), c.text);
    }
    // No running time at all: the row is left out.
    state.system.uptime = 0;
    Advance(CDlgNVRSysDnyInfo::kFigurePeriodMs);
    EXPECT_EQ(Key(IDS_SYSINFO_WORKTIME), L"?");
}

TEST_F(SystemPage, TheFiguresColumnsCannotBeResized)
{
    OpenSystemPage();
    CListCtrlCl& list = page->FigureList();
    CWnd* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    EXPECT_NE(GetPropW(header->GetSafeHwnd(), L"EthInfoHeadProc"), nullptr);
    const int width = list.GetColumnWidth(0);
    // A drag that starts on the divider between the two columns moves nothing.
    const LPARAM divider = MAKELPARAM(width, 8);
    header->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, divider);
    header->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(width + 60, 8));
    header->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(width + 60, 8));
    EXPECT_EQ(list.GetColumnWidth(0), width);
    // Zero means the header did not set a cursor of its own, so no resize arrow is offered over
    // the divider.
    EXPECT_EQ(header->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(header->GetSafeHwnd()), 0), 0);
}

TEST_F(SystemPage, ATruncatedReplyChangesNothing)
{
    OpenSystemPage();
    const std::wstring cpu = Key(IDS_SYSINFO_CPUPRE);
    ASSERT_EQ(cpu, L"12.5%");
    // Would read 80.0% (0x50 is 80) if the cut reply were used, so an unchanged 12.5% shows it was
    // dropped whole. The next full reply then brings the 80.0%, so one bad reply does not stop the
    // polling.
    state.system.cpuLoad = 0x5000;
    nvr.faults.truncateReply = true;
    Advance(CDlgNVRSysDnyInfo::kFigurePeriodMs);
    EXPECT_EQ(Key(IDS_SYSINFO_CPUPRE), cpu);
    nvr.faults.truncateReply = false;
    Advance(CDlgNVRSysDnyInfo::kFigurePeriodMs);
    EXPECT_EQ(Key(IDS_SYSINFO_CPUPRE), L"80.0%");
}

TEST_F(SystemPage, AsksOnlyWhileShown)
{
    OpenSystemPage();
    const size_t shown = server->PacketsReceived();
    Advance(CDlgNVRSysDnyInfo::kFigurePeriodMs);
    // Exactly one request per period while shown.
    EXPECT_EQ(server->PacketsReceived(), shown + 1);
    hub.SetActivePage(18);
    EXPECT_FALSE(page->IsWindowVisible());
    const size_t hidden = server->PacketsReceived();
    Advance(3 * CDlgNVRSysDnyInfo::kFigurePeriodMs);
    EXPECT_EQ(server->PacketsReceived(), hidden);
    hub.SetActivePage(16);
    Drain();
    // Showing the page again asks at once; the clock has not been advanced here.
    EXPECT_EQ(server->PacketsReceived(), hidden + 1);
}

TEST_F(SystemPage, AConfirmedResetIsFollowedByARestart)
{
    OpenSystemPage();
    messages.answers = {IDOK};
    Click(*page, 1449);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, GetLangText(IDS_SYS_RESET_CFM));
    EXPECT_EQ(messages.shown[0].title, GetLangText(IDS_CONFIRM_TITLE));
    // The restart follows the reset's success without a second press, so the test waits for both
    // balloons before checking their order and buttons.
    ASSERT_TRUE(Settle([&] { return balloons.shown.size() >= 2; }));
    EXPECT_EQ(balloons.Texts()[0], GetLangText(IDS_APPLY_SUCCESS_RESET));
    EXPECT_TRUE(BalloonPointsAt(balloons.shown[0], *page, 1449));
    EXPECT_EQ(balloons.Texts()[1], GetLangText(IDS_APPLY_SUCCESS_REBOOT));
    EXPECT_TRUE(BalloonPointsAt(balloons.shown[1], *page, 1428));
    // Command 2 is the reboot, the last one the NVR received.
    EXPECT_EQ(state.system.lastSysCmd, 2u);
}

TEST_F(SystemPage, ACancelledShutdownSendsNothing)
{
    OpenSystemPage();
    const size_t before = server->PacketsReceived();
    // No answer is queued for the question, and it counts as a refusal.
    Click(*page, 1427);
    Drain();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(server->PacketsReceived(), before);
    EXPECT_EQ(state.system.lastSysCmd, 0u);
    EXPECT_TRUE(balloons.shown.empty());
}

// Stands for the application's main window: records the shell message it is posted.
class ShellWindow : public CWnd {
public:
    afx_msg LRESULT OnShell(WPARAM wParam, LPARAM lParam)
    {
        // Kept in order of arrival, so a test can check both the count and the parameters.
        received.emplace_back(wParam, lParam);
        return 0;
    }
    std::vector<std::pair<WPARAM, LPARAM>> received;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ShellWindow, CWnd)
    ON_MESSAGE(WM_USER + 1, &ShellWindow::OnShell)
END_MESSAGE_MAP()

TEST_F(SystemPage, TheActiveNvrLeavingWhileTheFirmwareWindowIsOpenEndsThePageAfterIt)
{
    CWinApp app;
    ShellWindow shell;
    ASSERT_TRUE(shell.CreateEx(0, L"STATIC", L"", WS_POPUP, {0, 0, 10, 10}, nullptr, 0));
    app.m_pMainWnd = &shell;
    OpenSystemPage();
    bool wasSet = false;
    // Posted before the click because the click does not return until the firmware window closes;
    // this runs inside that window's modal loop. The locals it captures by reference are therefore
    // still alive.
    platform::PostToUiThread([&] {
        // What the selection page does when the active NVR leaves during an update.
        wasSet = hub.UpdateInProgress;
        // Cleared while the window is still open, which is how the page learns that the NVR has
        // left. The close button is pressed only after that.
        hub.UpdateInProgress = false;
        ::SendMessageW(::GetActiveWindow(), WM_COMMAND, MAKEWPARAM(1105, BN_CLICKED), 0);
    });
    Click(*page, 1429);
    EXPECT_TRUE(wasSet);
    EXPECT_EQ(hub.ActivePage, 0);
    // The page has already ended, but the main window hears of it by a posted message, which
    // arrives only when the queue is drained.
    EXPECT_TRUE(shell.received.empty());
    Drain();
    ASSERT_EQ(shell.received.size(), 1u);
    EXPECT_EQ(shell.received[0].first, 0u);
    EXPECT_EQ(shell.received[0].second, 4);
    // The shell is a local window, so the application lets go of it before it is destroyed.
    app.m_pMainWnd = nullptr;
    shell.DestroyWindow();
}

TEST_F(SystemPage, TheFirmwareWindowClosedNormallyLeavesThePage)
{
    OpenSystemPage();
    // The same close as in the test above but with the flag left alone: the page clears it itself
    // and stays active.
    platform::PostToUiThread([] { ::SendMessageW(::GetActiveWindow(), WM_COMMAND, MAKEWPARAM(1105, BN_CLICKED), 0); });
    Click(*page, 1429);
    EXPECT_FALSE(hub.UpdateInProgress);
    EXPECT_EQ(hub.ActivePage, 16);
}

TEST_F(SystemPage, TheFiguresListScrollsToItsLastRowByWheelKeysAndBar)
{
    for (const pagetest::ScrollWay way : {pagetest::ScrollWay::wheel, pagetest::ScrollWay::keys, pagetest::ScrollWay::bar}) {
        SCOPED_TRACE(pagetest::NameOf(way));
        OpenSystemPage();
        // Taken anew on each turn, because the page and its list are rebuilt for every way of
        // scrolling.
        HWND list = page->FigureList().GetSafeHwnd();
        const int rows = page->FigureList().GetItemCount();
        ASSERT_EQ(rows, 15);
        // Without a hidden row at the start, the check after scrolling would pass even if nothing
        // moved.
        ASSERT_LT(pagetest::LastRowShown(list), rows - 1);  // the page is too short for all of them
        pagetest::ScrollToLastRow(list, way);
        EXPECT_EQ(pagetest::LastRowShown(list), rows - 1);
        // The last figure is the second port's share of its bandwidth.
        EXPECT_EQ(page->FigureList().GetItemText(pagetest::LastRowShown(list), 0),
                  GetLangText(IDS_NETWORK_ETH2) + L" " + GetLangText(IDS_SYSINFO_BDWIDTH_PRE));
        CloseSystemPage();
        // Back to page 0, so that choosing page 16 on the next turn is a change of page again.
        hub.SetActivePage(0);
    }
}

TEST_F(SystemPage, PhotographsInBothLanguages)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        // The language is set before the page is made, so the row labels and the text Key looks up
        // are in the same one.
        UseLanguage(language);
        CDlgNVRSysDnyInfo& shown = OpenSystemPage();
        EXPECT_EQ(Key(IDS_SYSINFO_CPUPRE), L"12.5%");
        Shoot(shown, CDlgNVRSysDnyInfo::IDD, "figures");
        CloseSystemPage();
        hub.SetActivePage(0);
    }
}

}  // namespace
