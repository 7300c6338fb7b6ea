// The log tab page against nvrsim over TCP: days, queries and paging, reserve days.
#include "CDlgNVRLog.h"
#include "ComboKeys.h"
#include "DrawnTexts.h"
#include "DroppedList.h"
#include "LabelLines.h"
#include "LangText.h"
#include "ListScrolling.h"
#include "LogPageShown.h"
#include "OutsideNames.h"
#include "PageFixture.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"
#include "ui/window_ops.h"

#include <cstring>
#include <memory>

namespace {

using pagetest::PageFixture;

class LogPage : public PageFixture {
protected:
    void SetUp() override
    {
        state.settings.log.clear();
        PageFixture::SetUp();
    }
    void TearDown() override
    {
        if (page && IsValidWindow(page.get()))
            page->DestroyWindow();
        page.reset();
        PageFixture::TearDown();
    }

    // The page made and shown as the log tab shows it; its days and first page have arrived.
    CDlgNVRLog& OpenLogPage()
    {
        logtest::ShowLogPage(page);
        Drain();
        return *page;
    }

    // The page with 750 entries of one day: five pages of them.
    void OpenFivePages()
    {
        state.settings.AddSampleLog(750);
        for (auto& e : state.settings.log)
            e.time.replace(0, 8, "20121220");
        OpenLogPage();
        ASSERT_EQ(page->PageCount(), 5u);
    }
    // The first-entry index of the last QueryLog that reached the NVR; -1 when none did.
    int64_t LastQueryFirst()
    {
        const auto it = nvr.lastPayloads.find(106);
        if (it == nvr.lastPayloads.end() || it->second.size() < 4)
            return -1;
        const uint8_t* p = it->second.data();
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    }
    void PressEnterIn(CWnd& box)
    {
        MSG message{};
        message.hwnd = box.GetSafeHwnd();
        message.message = WM_KEYDOWN;
        message.wParam = VK_RETURN;
        EXPECT_TRUE(page->PreTranslateMessage(&message));
        Drain();
    }
    std::vector<std::wstring> PageEntries()
    {
        std::vector<std::wstring> entries;
        for (int i = 0; i < page->PageBox().GetCount(); ++i) {
            std::wstring text;
            page->PageBox().GetLBText(i, text);
            entries.push_back(text);
        }
        return entries;
    }
    void Click(int id)
    {
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                          reinterpret_cast<LPARAM>(page->GetDlgItem(id)->GetSafeHwnd()));
        Drain();
    }

    std::unique_ptr<CDlgNVRLog> page;
};

TEST_F(LogPage, DaysInSegmentsFillTheBoxesThenTheFirstPageIsAsked)
{
    state.settings.AddSampleLog(20);
    nvr.knobs[104].recordsPerSegment = 2;
    OpenLogPage();
    EXPECT_EQ(page->StartBox().GetCount(), 5);
    EXPECT_EQ(page->EndBox().GetCount(), 5);
    EXPECT_EQ(page->StartBox().GetCurSel(), 0);
    EXPECT_EQ(page->EndBox().GetCurSel(), 4);
    std::wstring first;
    page->StartBox().GetLBText(0, first);
    EXPECT_EQ(first, L"2012-12-20");
    EXPECT_EQ(page->TotalRecords(), 20u);
    EXPECT_EQ(page->LogList().GetItemCount(), 20);
    EXPECT_EQ(page->LogList().GetItemText(0, 3), GetLangText(IDS_LOGEVS_BOOT_W));
}

TEST_F(LogPage, TotalsGivePagesAndPaging)
{
    struct Row {
        uint32_t entries;
        uint32_t pages;
        std::vector<std::wstring> box;
        int rows;
    };
    const Row rows[] = {
        {150, 1, {L"1/1"}, 150},
        {151, 2, {L"1/2", L"2/2"}, 150},
        {0, 0, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entries);
        state.settings.log.clear();
        state.settings.AddSampleLog(row.entries);
        // Every entry on one day, so the first query takes them all.
        for (auto& e : state.settings.log)
            e.time.replace(0, 8, "20121220");
        if (row.entries == 0)
            state.settings.log.push_back({"20121220000000", 2, 0x02000001, 1, 0, ""}), state.settings.log.back().type = 16;
        OpenLogPage();
        if (row.entries == 0) {
            // A search that matches nothing: another type.
            page->TypeBox().SetCurSel(1);
            Click(1403);
        }
        EXPECT_EQ(page->PageCount(), row.pages);
        EXPECT_EQ(PageEntries(), row.box);
        EXPECT_EQ(page->LogList().GetItemCount(), row.rows);
        EXPECT_EQ(::IsWindowEnabled(page->GetDlgItem(1313)->GetSafeHwnd()) != FALSE, row.pages > 1);
        EXPECT_EQ(::IsWindowEnabled(page->PageBox().GetSafeHwnd()) != FALSE, row.pages > 1);
        EXPECT_FALSE(::IsWindowEnabled(page->GetDlgItem(1312)->GetSafeHwnd()));
        page->DestroyWindow();
    }
}

TEST_F(LogPage, AFullPageScrollsToItsLastEntryByWheelKeysAndBar)
{
    state.settings.AddSampleLog(150);
    for (auto& e : state.settings.log)
        e.time.replace(0, 8, "20121220");
    for (const pagetest::ScrollWay way : {pagetest::ScrollWay::wheel, pagetest::ScrollWay::keys, pagetest::ScrollWay::bar}) {
        SCOPED_TRACE(pagetest::NameOf(way));
        OpenLogPage();
        HWND list = page->LogList().GetSafeHwnd();
        ASSERT_EQ(page->LogList().GetItemCount(), 150);
        ASSERT_LT(pagetest::LastRowShown(list), 149);
        pagetest::ScrollToLastRow(list, way);
        EXPECT_EQ(pagetest::LastRowShown(list), 149);
        page->DestroyWindow();
    }
}

TEST_F(LogPage, HostileEntriesAreCountedButUnknownEventsNotShown)
{
    state.settings.AddHostileLog();
    for (pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        OpenLogPage();
        // The day that is not 8 digits is not offered.
        EXPECT_EQ(page->StartBox().GetCount(), 1);
        EXPECT_EQ(page->TotalRecords(), 3u);
        ASSERT_EQ(page->LogList().GetItemCount(), 2);
        const std::wstring cjk = page->LogList().GetItemText(0, 3);
        EXPECT_NE(cjk.find(std::wstring(42, L'\u65e5') + L"ab"), std::wstring::npos) << cjk.size();
        EXPECT_FALSE(Shoot(*page, CDlgNVRLog::IDD, "rows").empty());
        page->DestroyWindow();
    }
}

// The filters read in lines: each label on the line of the text in the box beside it, a typed
// source ID too.
TEST_F(LogPage, EachFilterLabelReadsOnTheLineOfItsBox)
{
    state.settings.AddSampleLog(10);
    UseLanguage(pagetest::Language::English);
    OpenLogPage();
    const HWND source = ::GetDlgItem(page->GetSafeHwnd(), 1409);
    ASSERT_EQ(uidrive::Click(source), source);
    uidrive::Type(source, L"12");
    pagetest::ExpectEachLabelOnItsBoxsLine(*page, {{1399, 1400}, {1294, 1146}, {1405, 1406}, {1407, 1408}, {1410, 1409}});
}

TEST_F(LogPage, PageBoxTakesOnlyPagesThatExist)
{
    OpenFivePages();
    ASSERT_EQ(LastQueryFirst(), 0);

    page->PageBox().SetCurSel(1);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1393, CBN_SELCHANGE), reinterpret_cast<LPARAM>(page->PageBox().GetSafeHwnd()));
    Drain();
    EXPECT_EQ(LastQueryFirst(), 150);
    EXPECT_EQ(page->CurrentPage(), 2u);

    Click(1396);
    EXPECT_EQ(LastQueryFirst(), 0);
    for (const wchar_t* refused : {L"0", L"6", L"ab", L""}) {
        page->PageBox().SetWindowText(refused);
        PressEnterIn(page->PageBox());
        EXPECT_EQ(LastQueryFirst(), 0) << refused;
        EXPECT_EQ(page->CurrentPage(), 1u) << refused;
    }
    page->PageBox().SetWindowText(L"2");
    PressEnterIn(page->PageBox());
    EXPECT_EQ(LastQueryFirst(), 150);
    Click(1397);
    EXPECT_EQ(LastQueryFirst(), 600);
    EXPECT_FALSE(::IsWindowEnabled(page->GetDlgItem(1313)->GetSafeHwnd()));
}

// A page number typed into the page box can be mended before Enter: the caret keys move in its
// field and load no page; the list's keys choose a page, which loads.
TEST_F(LogPage, ThePageFieldKeepsTheCaretKeys)
{
    OpenFivePages();
    pagetest::ExpectFieldKeysMoveTheCaret(page->PageBox(), [this] { Drain(); });
}

// A page number can be typed with the box's list open, in both languages.
TEST_F(LogPage, ThePageFieldTakesTypingWithTheListOpen)
{
    for (const pagetest::Language language : pagetest::kBothLanguages) {
        SCOPED_TRACE(pagetest::LanguageSuffix(language));
        UseLanguage(language);
        state.settings.log.clear();
        OpenFivePages();
        pagetest::ExpectTypingReachesTheOpenField(page->PageBox(), language, [this] { Drain(); });
        page->DestroyWindow();
    }
}

TEST_F(LogPage, ReserveDays)
{
    OpenLogPage();
    EXPECT_EQ(page->ReserveBox().GetWindowText(), L"30");
    const struct {
        const wchar_t* text;
        const std::wstring& balloon;
    } refused[] = {{L"30", IDS_NO_MODIFY}, {L"0", IDS_LOG_INVALIDDAYS}, {L"ab", IDS_LOG_INVALIDDAYS}, {L"", IDS_LOG_INVALIDDAYS}};
    for (const auto& r : refused) {
        page->ReserveBox().SetWindowText(r.text);
        nvr.lastPayloads.erase(114);
        Click(1424);
        EXPECT_EQ(balloons.Last(), GetLangText(r.balloon)) << r.text;
        EXPECT_EQ(nvr.lastPayloads.count(114), 0u) << r.text;
    }
    page->ReserveBox().SetWindowText(L"45");
    Click(1424);
    EXPECT_EQ(state.settings.logReserveDays, 45u);
    EXPECT_EQ(page->ReserveBox().GetWindowText(), L"45");
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_APPLY_SUCCESS));
}

TEST_F(LogPage, LongSourceIdSendsNothing)
{
    state.settings.AddSampleLog(20);
    OpenLogPage();
    ASSERT_EQ(page->LogList().GetItemCount(), 20);
    nvr.lastPayloads.erase(106);
    page->SourceIDBox().SetWindowText(std::wstring(43, L'\u65e5').c_str());
    Click(1403);
    EXPECT_EQ(nvr.lastPayloads.count(106), 0u);
    EXPECT_EQ(page->LogList().GetItemCount(), 0);
    page->SourceIDBox().SetWindowText(std::wstring(42, L'\u65e5').c_str());
    Click(1403);
    EXPECT_EQ(nvr.lastPayloads.count(106), 1u);
}

TEST_F(LogPage, SilentDayRequestLeavesTheBoxesEmpty)
{
    nvr.knobs[104].unanswered = true;
    OpenLogPage();
    EXPECT_TRUE(page->Busy());
    EXPECT_EQ(page->StartBox().GetCount(), 0);
}

// The type box worked by keys, as a drop-down list: Alt+Down opens it and Alt+Up closes it,
// Escape in the open list takes back what the arrows chose there, and a letter chooses the next
// type that begins with it, upper or lower case, round to the top. The event box follows.
TEST_F(LogPage, TypeBoxWorkedByKeys)
{
    OpenLogPage();
    CTsWComboBox& type = page->TypeBox();
    auto chosen = [&type] {
        std::wstring text;
        type.GetLBText(type.GetCurSel(), text);
        return text;
    };
    auto dropped = [&type] { return type.GetDroppedState() != FALSE; };
    ASSERT_EQ(chosen(), GetLangText(IDS_LOG_TYPE_SEL));
    const int allEvents = page->EventBox().GetCount();

    // A press opens the list and gives the box the focus; Escape closes it.
    uidrive::Click(type.GetSafeHwnd());
    ASSERT_TRUE(dropped());
    uidrive::PressKey(uidrive::Key::escape);
    EXPECT_FALSE(dropped());
    ASSERT_EQ(::GetFocus(), type.GetSafeHwnd());

    uidrive::PressKey(uidrive::Key::down, uidrive::kAlt);
    EXPECT_TRUE(dropped());
    EXPECT_EQ(type.GetCurSel(), 0) << "Alt+Down moved the choice";
    uidrive::PressKey(uidrive::Key::down);
    uidrive::PressKey(uidrive::Key::down);
    EXPECT_EQ(type.GetCurSel(), 2);
    EXPECT_NE(page->EventBox().GetCount(), allEvents);
    uidrive::PressKey(uidrive::Key::escape);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(type.GetCurSel(), 0);
    EXPECT_EQ(page->EventBox().GetCount(), allEvents);

    uidrive::PressKey(uidrive::Key::down, uidrive::kAlt);
    EXPECT_TRUE(dropped());
    uidrive::PressKey(uidrive::Key::up, uidrive::kAlt);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(type.GetCurSel(), 0);

    // "All types" and "Alarm" begin with an A; no type with a Q.
    const struct {
        wchar_t letter;
        const std::wstring* key;
    } letters[] = {
        {L'a', &IDS_LOGTYPE_ALARM},  {L'A', &IDS_LOG_TYPE_SEL},    {L'r', &IDS_LOGTYPE_RECORD},
        {L'R', &IDS_LOGTYPE_RECORD}, {L'q', &IDS_LOGTYPE_RECORD}, {L'n', &IDS_LOGTYPE_NETWORK},
    };
    for (const auto& row : letters) {
        uidrive::Type(type.GetSafeHwnd(), std::wstring(1, row.letter));
        EXPECT_EQ(chosen(), GetLangText(*row.key)) << static_cast<char>(row.letter);
    }
    EXPECT_NE(page->EventBox().GetCount(), allEvents);
    EXPECT_FALSE(dropped());
}

// The line the pointer highlights in the open list is taken when the list is closed by F4 or
// Alt+Up, as Enter takes it; Escape leaves the earlier choice.
TEST_F(LogPage, ClosingTheTypeListByItsKeyTakesTheHighlightedLine)
{
    OpenLogPage();
    CTsWComboBox& type = page->TypeBox();
    uidrive::Click(type.GetSafeHwnd());
    uidrive::PressKey(uidrive::Key::escape);
    ASSERT_EQ(type.GetCurSel(), 0);
    const struct {
        const char* name;
        uidrive::Key key;
        uidrive::Modifiers modifiers;
        int hovered;
        int chosen;
    } rows[] = {
        {"F4", uidrive::Key::f4, uidrive::kNoModifier, 2, 2},
        {"Alt+Up", uidrive::Key::up, uidrive::kAlt, 1, 1},
        {"Escape", uidrive::Key::escape, uidrive::kNoModifier, 3, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        uidrive::PressKey(uidrive::Key::down, uidrive::kAlt);
        ASSERT_TRUE(type.GetDroppedState());
        uidrive::Move(uidrive::DroppedList(type), uidrive::DroppedItemPoint(type, row.hovered));
        uidrive::PressKey(row.key, row.modifiers);
        EXPECT_FALSE(type.GetDroppedState());
        EXPECT_EQ(type.GetCurSel(), row.chosen);
    }
}

// An entry's text names an account, a camera or a group as the NVR has it: the list draws an "&"
// in it as written, alone, two together or one at the end, in both languages.
TEST_F(LogPage, NamesInEntriesAreDrawnAsWritten)
{
    const std::string names[] = {"R&D", "A&&B", "cam&"};
    for (const std::string& name : names)
        state.settings.log.push_back({"20121220101010", 2, 0x02000008, 1, 0, name});
    for (pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        OpenLogPage();
        ASSERT_EQ(page->LogList().GetItemCount(), 3);
        const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(page->LogList().GetSafeHwnd());
        for (const std::string& name : names) {
            std::wstring entry = GetLangText(IDS_LOGEVS_ADDACC_W);
            entry.replace(entry.find(L"%s"), 2, std::wstring(name.begin(), name.end()));
            EXPECT_TRUE(uidrive::HoldsLine(drawn, entry)) << name << " in " << uidrive::Listed(drawn);
        }
        page->DestroyWindow();
    }
}

// An entry's name that would pass for another's is drawn apart from it, by the one rule for
// outside names, in both languages.
TEST_F(LogPage, NamesThatPassForOthersAreDrawnApart)
{
    for (const pagetest::OutsideName& row : pagetest::kOutsideNames)
        state.settings.log.push_back({"20121220101010", 2, 0x02000008, 1, 0, row.name});
    for (pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        OpenLogPage();
        ASSERT_EQ(page->LogList().GetItemCount(), static_cast<int>(std::size(pagetest::kOutsideNames)));
        const std::vector<std::wstring> drawn = uidrive::TextsDrawnIn(page->LogList().GetSafeHwnd());
        for (const pagetest::OutsideName& row : pagetest::kOutsideNames) {
            std::wstring entry = GetLangText(IDS_LOGEVS_ADDACC_W);
            entry.replace(entry.find(L"%s"), 2, row.drawn);
            EXPECT_TRUE(uidrive::HoldsLine(drawn, entry)) << row.name << " in " << uidrive::Listed(drawn);
        }
        EXPECT_FALSE(Shoot(*page, CDlgNVRLog::IDD, "outside-names").empty());
        page->DestroyWindow();
    }
}

// No NVR to send to: the day and reserve-day requests both fail where the user sees it.
class LogPageWithoutNvr : public LogPage {
protected:
    LogPageWithoutNvr() { logInAtSetUp = false; }
};

TEST_F(LogPageWithoutNvr, UnsentRequestsSayTheQueryFailed)
{
    OpenLogPage();
    const std::vector<std::wstring> expected(2, GetLangText(IDS_QUERY_ERROR));
    EXPECT_EQ(balloons.Texts(), expected);
    EXPECT_EQ(nvr.lastPayloads.count(104), 0u);
    EXPECT_EQ(nvr.lastPayloads.count(112), 0u);
    EXPECT_EQ(page->StartBox().GetCount(), 0);
}

}  // namespace
