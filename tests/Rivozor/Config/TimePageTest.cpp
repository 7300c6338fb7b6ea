// The time tab against nvrsim: the clocks, the time server and zone with their built-in list
// and zone tree, and the refusals.
#include "CDlgNVRNTPSet.h"
#include "CDlgNVRNetWorkMgr.h"
#include "ComboKeys.h"
#include "ConfigPageFixture.h"
#include "FocusRound.h"
#include "LabelLines.h"
#include "OutsideNames.h"
#include "SkinCtrlLookup.h"
#include "ScreenPicture.h"
#include "TLib/AppPaths.h"
#include "TLib/CodePages.h"
#include "TLib/RivozorSettings.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

using pagetest::ConfigPage;

TEST(GmtOffset, MinutesEastShowAsSignedHoursAndMinutes)
{
    const std::pair<int, const wchar_t*> cases[] = {
        {330, L"(GMT+05:30)"}, {-300, L"(GMT-05:00)"}, {-30, L"(GMT-00:30)"},
        {0, L"(GMT)"},         {480, L"(GMT+08:00)"},  {-210, L"(GMT-03:30)"},
    };
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(FormatGmtOffset(minutes), text) << minutes;
}

class TimePage : public ConfigPage {
protected:
    void SetUp() override
    {
        nvr.variant = 1;
        ConfigPage::SetUp();
        OpenTimeTab();
        ForgetRequests();
    }

    // The network pages with their time tab pressed.
    void OpenTimeTab()
    {
        manager = &Show<CDlgNVRNetWorkMgr>(15);
        Click(*manager, 1331);
        Drain();
        page = manager->TimePage();
    }

    CTreeCtrl& Tree() { return *dynamic_cast<CTreeCtrl*>(page->GetDlgItem(1411)); }
    // The tree item whose text begins with this text, under the parent (the roots when none).
    HTREEITEM Find(const std::wstring& text, HTREEITEM parent = nullptr)
    {
        for (HTREEITEM item = parent ? Tree().GetChildItem(parent) : Tree().GetRootItem(); item != nullptr;
             item = Tree().GetNextSiblingItem(item))
            if (Tree().GetItemText(item).rfind(text, 0) == 0)
                return item;
        return nullptr;
    }
    std::vector<std::wstring> Roots()
    {
        std::vector<std::wstring> roots;
        for (HTREEITEM item = Tree().GetRootItem(); item != nullptr; item = Tree().GetNextSiblingItem(item))
            roots.push_back(Tree().GetItemText(item));
        return roots;
    }
    void PressEnter()
    {
        MSG key{page->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
        EXPECT_TRUE(page->PreTranslateMessage(&key));
    }

    CDlgNVRNetWorkMgr* manager = nullptr;
    CDlgNVRNTPSet* page = nullptr;
};

TEST_F(TimePage, ShowsTheNvrsClockZoneAndServer)
{
    EXPECT_EQ(Text(*page, 1363), L"2012-12-21 00:00:00");
    EXPECT_EQ(Text(*page, 1414), L"Asia - China - Shanghai");
    EXPECT_EQ(Label(*page, 1418), L"(GMT+08:00)");
    EXPECT_EQ(Text(*page, 1370), L"pool.ntp.invalid");
    // From 2038 on the clock still shows.
    state.settings.clockSeconds = 0x80000000u;
    Advance(1000);
    EXPECT_EQ(Text(*page, 1363), L"2038-01-19 03:14:08");
}

// A zone that the zone table does not know is shown as the NVR names it, which the rule for
// outside names draws: names that would pass for others drawn apart.
TEST_F(TimePage, AZoneTheTableDoesNotKnowIsDrawnByTheRule)
{
    for (const pagetest::OutsideName& row : pagetest::kOutsideNames) {
        SCOPED_TRACE(row.name);
        state.settings.zone = row.name;
        Click(*manager, 1330);
        Click(*manager, 1331);
        Drain();
        EXPECT_EQ(Text(*page, 1414), row.drawn);
    }
}

TEST_F(TimePage, AReplyToAnOlderTickIsIgnored)
{
    server->holdReplies = true;
    Advance(1000);  // tick 1 asks; the NVR answers with its clock of then
    state.settings.clockSeconds += 3600;
    Advance(1000);  // tick 2 asks; the answer holds the hour later
    ASSERT_EQ(server->HeldReplies(), 2u);
    server->holdReplies = false;
    server->ReleaseHeld(true);  // the newer answer arrives first
    Drain();
    EXPECT_EQ(Text(*page, 1363), L"2012-12-21 01:00:00");
    EXPECT_TRUE(balloons.shown.empty());
}

// The clock is asked each second: a refused or unanswerable tick is told at the clock, and the
// keys stay in the field the user types in.
TEST_F(TimePage, ARefusedClockTickLeavesTheKeysWhereTheUserTypes)
{
    const HWND search = page->GetDlgItem(1412)->GetSafeHwnd();
    ASSERT_EQ(uidrive::Click(search), search);
    ASSERT_EQ(::GetFocus(), search);
    nvr.knobs[102].refuseWith = 1;
    Advance(1000);
    EXPECT_EQ(Balloon(), GetLangText(IDS_RESPOND_RESULT_ERROR));
    EXPECT_EQ(::GetFocus(), search);
    nvr.knobs[102] = {};
    nvr.knobs[102].replyCode = 95;
    Advance(1000);
    EXPECT_EQ(Balloon(), GetLangText(IDS_NO_RESPOND));
    EXPECT_EQ(::GetFocus(), search);
}

TEST_F(TimePage, ApplySendsOnlyChangesAndKeepsTheZoneWhenNoCityIsChosen)
{
    page->OnApply();
    EXPECT_EQ(Balloon(), GetLangText(IDS_NO_MODIFY));
    EXPECT_EQ(Sent(74), 0u);

    // A typed text holding a built-in server's address sends that address alone.
    Type(*page, 1370, L"see 127.0.3.123 here");
    page->OnApply();
    Drain();
    EXPECT_EQ(Balloon(), GetLangText(IDS_APPLY_SUCCESS));
    EXPECT_EQ(state.settings.timeServer, "127.0.3.123");
    EXPECT_EQ(state.settings.zone, "Asia/Shanghai");
    EXPECT_EQ(Sent(94), 1u);  // asked again after the change
    EXPECT_EQ(dynamic_cast<CComboBox*>(page->GetDlgItem(1370))->GetCurSel(), 3);

    // A city row chosen sends its zone; the display follows the NVR's answer.
    const HTREEITEM paris = Find(L"Paris", Find(L"France", Find(L"Europe")));
    ASSERT_NE(paris, nullptr);
    Tree().SelectItem(paris);
    page->OnApply();
    Drain();
    EXPECT_EQ(state.settings.zone, "Europe/Paris");
    EXPECT_EQ(Text(*page, 1414), L"Europe - France - Paris");

    // The same server and zone again: nothing to send.
    page->OnApply();
    EXPECT_EQ(Balloon(), GetLangText(IDS_NO_MODIFY));

    // A server text the NVR could not hold is not sent.
    dynamic_cast<CComboBox*>(page->GetDlgItem(1370))->SetCurSel(-1);
    Type(*page, 1370, std::wstring(101, L's'));
    ForgetRequests();
    page->OnApply();
    Drain();
    EXPECT_EQ(Sent(74), 0u);
    EXPECT_EQ(Balloon(), GetLangText(IDS_QUERY_ERROR));
}

TEST_F(TimePage, SetTimeGivesTheNvrTheComputersClock)
{
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    page->OnSetTime();
    Drain();
    EXPECT_EQ(Balloon(), GetLangText(IDS_APPLY_SUCCESS));
    EXPECT_GE(state.settings.clockSeconds, before);
    EXPECT_LE(state.settings.clockSeconds, before + 5);
    EXPECT_EQ(state.settings.clockMicros % 1000, 0u);
}

TEST_F(TimePage, TextsOverTheNvrsHundredBytesAreAMalformedReply)
{
    state.settings.timeServer = std::string(101, 'n');
    Click(*manager, 1330);
    Click(*manager, 1331);
    Drain();
    const std::vector<std::wstring> shown = balloons.Texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), GetLangText(IDS_RESPOND_FORMAT_ERROR)), shown.end());
    EXPECT_EQ(Text(*page, 1370), L"pool.ntp.invalid");  // the last good answer stays
}

TEST_F(TimePage, EnterSearchesOnlyFromTheSearchBoxAndAnEmptyBoxShowsEverything)
{
    const std::vector<std::wstring> all = Roots();
    ASSERT_GE(all.size(), 9u);
    Type(*page, 1412, L"PARIS");
    page->GetDlgItem(1370)->SetFocus();
    PressEnter();
    EXPECT_EQ(Roots(), all);
    page->GetDlgItem(1412)->SetFocus();
    PressEnter();
    EXPECT_EQ(Roots(), std::vector<std::wstring>{L"Europe"});
    ASSERT_NE(Find(L"Paris", Find(L"France", Find(L"Europe"))), nullptr);
    Type(*page, 1412, L"");
    EXPECT_EQ(Roots(), all);
}

// The page draws the clock button from four state cells (normal, hover, pressed, disabled): a
// sheet of fewer cells shows a slice of one, cut at the button's right edge.
TEST_F(TimePage, TheClockButtonsSheetHasOneButtonSizedCellPerState)
{
    HBITMAP sheet = GetSkinCtrlPicture(CDlgNVRNTPSet::IDD, 1366);
    ASSERT_NE(sheet, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectW(sheet, sizeof info, &info), 0);
    RECT button{};
    page->GetDlgItem(1366)->GetClientRect(&button);
    EXPECT_EQ(info.bmWidth, 4 * button.right);
    EXPECT_EQ(info.bmHeight, button.bottom);
}

TEST_F(TimePage, PhotographsWithChineseZoneNames)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        MakeHost(language);
        OpenTimeTab();
        Tree().Expand(Find(language == pagetest::Language::Chinese ? L"\u4E9A\u6D32" : L"Asia"), TVE_EXPAND);
        Shoot(*manager, 191, "zones");
    }
}

// Tab into the server box selects all of its field, so that a server typed replaces the one
// shown; a press into the field leaves the caret where it lands.
TEST_F(TimePage, ServerFieldReachedByTabIsSelected)
{
    CWnd& servers = *page->GetDlgItem(1370);
    const HWND box = servers.GetSafeHwnd();
    const int length = servers.GetWindowTextLength();
    ASSERT_GT(length, 0);
    auto selection = [box] { return static_cast<DWORD>(::SendMessageW(box, CB_GETEDITSEL, 0, 0)); };
    RECT client{};
    servers.GetClientRect(&client);
    uidrive::Click(box, POINT{10, client.bottom / 2});
    ASSERT_EQ(::GetFocus(), box);
    EXPECT_EQ(LOWORD(selection()), HIWORD(selection())) << "a press selected the field";

    for (int i = 0; i < 20 && (i == 0 || ::GetFocus() != box); ++i)
        uidrive::PressKey(uidrive::Key::tab);
    ASSERT_EQ(::GetFocus(), box);
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(0, length)));
    uidrive::Type(box, L"time.example");
    EXPECT_EQ(servers.GetWindowText(), L"time.example");
}

// A server typed into the box can be mended: the caret keys move in its field, and only the
// list's keys choose a built-in server.
TEST_F(TimePage, TheServerFieldKeepsTheCaretKeys)
{
    pagetest::ExpectFieldKeysMoveTheCaret(dynamic_cast<CTsWComboBox&>(*page->GetDlgItem(1370)), [this] { Drain(); });
}

// A server can be typed with the box's list open, in both languages.
TEST_F(TimePage, TheServerFieldTakesTypingWithTheListOpen)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        MakeHost(language);
        OpenTimeTab();
        pagetest::ExpectTypingReachesTheOpenField(dynamic_cast<CTsWComboBox&>(*page->GetDlgItem(1370)), language,
                                                  [this] { Drain(); });
    }
}

// The time server reads on the line of its label, in both languages.
TEST_F(TimePage, TheServerReadsOnItsLabelsLine)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        MakeHost(language);
        OpenTimeTab();
        pagetest::ExpectEachLabelOnItsBoxsLine(*page, {{1369, 1370}},
                                               pagetest::BaselineSlack(language));
    }
}

// The shipped settings offer a public time server for each region, its region in the page's
// language; the list dropped by a press on its arrow is photographed in both languages.
TEST_F(TimePage, TheShippedServersDropDownWithTheirRegions)
{
    const std::vector<std::wstring> english = {
        L"216.239.35.0(worldwide)", L"203.107.6.88(China)-1",    L"119.28.183.184(China)-2",
        L"129.6.15.28(USA)",        L"192.53.103.108(Europe)",   L"133.243.238.164(Japan)",
        L"162.159.200.123(Australia)", L"time.cloudflare.com",
    };
    const std::vector<std::wstring> chinese = {
        L"216.239.35.0\uFF08\u5168\u7403\uFF09",
        L"203.107.6.88\uFF08\u4E2D\u56FD\uFF09-1",
        L"119.28.183.184\uFF08\u4E2D\u56FD\uFF09-2",
        L"129.6.15.28\uFF08\u7F8E\u56FD\uFF09",
        L"192.53.103.108\uFF08\u6B27\u6D32\uFF09",
        L"133.243.238.164\uFF08\u65E5\u672C\uFF09",
        L"162.159.200.123\uFF08\u6FB3\u5927\u5229\u4E9A\uFF09",
        L"time.cloudflare.com",
    };
    SetRivozorSettingsFile("");  // the shipped file beside the program
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        MakeHost(language);
        OpenTimeTab();
        auto& servers = *dynamic_cast<CTsWComboBox*>(page->GetDlgItem(1370));
        std::vector<std::wstring> texts;
        for (int i = 0; i < servers.GetCount(); ++i) {
            std::wstring text;
            servers.GetLBText(i, text);
            texts.push_back(text);
        }
        EXPECT_EQ(texts, language == pagetest::Language::Chinese ? chinese : english);

        // Pressed on its arrow, as a box with an edit field opens its list.
        RECT client{};
        servers.GetClientRect(&client);
        uidrive::Click(servers.GetSafeHwnd(), POINT{client.right - 6, client.bottom / 2});
        ASSERT_TRUE(Settle([&] { return servers.GetDroppedState() != FALSE; }));
        EXPECT_TRUE(uidrive::SaveScreenPng(manager->GetSafeHwnd(), GetAppFolderA() + "/191-servers-" +
                                                                      pagetest::LanguageSuffix(language) + ".png"));
        uidrive::PressKey(uidrive::Key::escape);
        ASSERT_TRUE(Settle([&] { return servers.GetDroppedState() == FALSE; }));
    }
}

// From the server box round the page by Tab: the zone tree and each button and box show that
// they have the focus.
TEST_F(TimePage, TabShowsTheFocusOnTheTreeAndEveryButtonAndBox)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        MakeHost(language);
        OpenTimeTab();
        const HWND server = page->GetDlgItem(1370)->GetSafeHwnd();
        ASSERT_EQ(uidrive::Click(server), server);
        int shot = 0;
        const auto stops = uidrive::FocusCueRound(20, [&](HWND) { Shoot(*manager, 191, "focus" + std::to_string(++shot)); });
        std::vector<int> ids;
        for (const uidrive::FocusStop& stop : stops) {
            ids.push_back(::GetDlgCtrlID(stop.control));
            EXPECT_TRUE(stop.shows_focus) << ::GetDlgCtrlID(stop.control);
        }
        // The zone tree and apply; round to the host's home button, the three tabs and Set time.
        EXPECT_EQ(ids, (std::vector<int>{1411, 1134, 1257, 1330, 1331, 1332, 1366}));
    }
}

}  // namespace
