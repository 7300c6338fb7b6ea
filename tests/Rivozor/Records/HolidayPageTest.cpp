// The holiday page against nvrsim over TCP: the NVR's list, picking days in the calendars,
// writing the list back, stepping the months, and replies that refuse or cannot be read.
#include "CDlgNVRHolidaySet.h"
#include "LangText.h"
#include "MouseTools.h"
#include "PageFixture.h"
#include "PageTools.h"
#include "WindowShot.h"
#include "textkeys/LangKeys.h"
#include "CfgErrorText.h"

#include <filesystem>
#include <list>
#include <vector>

namespace {

using pagetest::PageFixture;
using recordtest::Centre;
using Page = CDlgNVRHolidaySet;

// Each test starts with the page made on the hub and the NVR's list already in it. The helpers
// read the page's list and calendars directly, while the tests compare state.settings.holidays to
// see what reached the NVR.
class HolidayPage : public PageFixture {
protected:
    void SetUp() override
    {
        // A date is month * 100 + day, so 1225 is 25 December. The list is set before the page is
        // made, since the page's first query brings it back.
        state.settings.holidays = {1225, 101, 501};  // as an NVR may hold them: not sorted
        PageFixture::SetUp();
        page.Make(hub, 14);
        Drain();
    }
    void TearDown() override
    {
        // The page goes first, while the fixture it was made on still stands.
        page.Drop();
        PageFixture::TearDown();
    }

    std::vector<uint32_t> Rows()
    {
        // The item data holds the date as a number, so the order can be checked apart from the
        // text shown.
        std::vector<uint32_t> rows;
        for (int i = 0; i < page->List().GetItemCount(); ++i)
            rows.push_back(static_cast<uint32_t>(page->List().GetItemData(i)));
        return rows;
    }
    size_t Marked(int calendar)
    {
        // Counts the dates the calendar was given, whichever month it shows.
        std::list<CalendarDate> dates;
        page->Calendar(calendar).GetMarkedDates(dates);
        return dates.size();
    }
    // Picks the day in the calendar as the mouse would.
    void Pick(int calendar, int day)
    {
        CMyMonth& month = page->Calendar(calendar);
        // The picture is not looked at: taking it makes the calendar paint before DayBox is asked
        // where the day lies.
        WindowShot paint(month.GetSafeHwnd());
        const POINT at = Centre(month.DayBox(day));
        month.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        month.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    int Month(int calendar)
    {
        int month = 0;
        page->Calendar(calendar).GetMonth(month);
        return month;
    }

    pagetest::PageHolder<Page> page;
};

TEST_F(HolidayPage, TheNvrsListInReverseThenAddedDaysInOrder)
{
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{501, 101, 1225}));
    EXPECT_EQ(page->List().GetItemText(0, 0), FormatHolidayDate(501));
    for (int i = 0; i < Page::kCalendars; ++i)
        EXPECT_EQ(Marked(i), 3u);
    EXPECT_EQ(page->Calendar(0).DayState(1), CMyMonth::kMarked);  // 1 January

    // Calendar 0 starts at January, so calendar 2 shows March. Adding sorts the whole list, not
    // just the new date: 1225 moves from last in the reversed list to last by date, and 310 lands
    // between 101 and 501.
    Pick(2, 10);  // 10 March
    page->OnAdd();
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{101, 310, 501, 1225}));
    EXPECT_EQ(page->Calendar(2).DayState(10), CMyMonth::kSelected);  // the pick stays
    // The pick is still 10 March, so this second add meets a date already listed.
    page->OnAdd();  // again: nothing new
    EXPECT_EQ(Rows().size(), 4u);

    page->OnApply();
    EXPECT_FALSE(page->IsWindowEnabled());  // until the reply
    Drain();
    EXPECT_TRUE(page->IsWindowEnabled());
    EXPECT_EQ(balloons.Last(), GetLangText(IDS_APPLY_SUCCESS));
    EXPECT_EQ(state.settings.holidays, (std::vector<uint16_t>{101, 310, 501, 1225}));

    // Row 0 is 101 after the sort; deleting it must also take the mark off 1 January.
    page->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    page->OnDelete();
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{310, 501, 1225}));
    EXPECT_EQ(page->Calendar(0).DayState(1), CMyMonth::kOrdinary);
    page->OnApply();
    Drain();
    EXPECT_EQ(state.settings.holidays, (std::vector<uint16_t>{310, 501, 1225}));
}

TEST_F(HolidayPage, RepeatedAndImpossibleDates)
{
    state.settings.holidays = {704, 229, 704, 1332};
    // Leaving the page and coming back makes it query again, which brings in the changed settings.
    hub.SetActivePage(0);
    hub.SetActivePage(14);
    Drain();
    // Each date once, in reverse; 13/32 is listed as the NVR sent it and marks nothing.
    EXPECT_EQ(Rows(), (std::vector<uint32_t>{1332, 229, 704}));
    // 29 February exists in leap years alone, so the expected state follows the year the
    // conversion gives: marked in 2024, absent in 2025.
    const int year = HolidayDateToCalendarDate(229).year;
    EXPECT_EQ(page->Calendar(1).DayState(29), DaysInMonth(year, 2) == 29 ? CMyMonth::kMarked : CMyMonth::kAbsent);
}

TEST_F(HolidayPage, MonthsStepByFour)
{
    // The four calendars show consecutive months and a step moves them all by four, round the
    // year: the first goes 1, 5, 9, 1, and back from 1 to 9.
    EXPECT_EQ(Month(0), 1);
    page->OnNext();
    EXPECT_EQ(Month(0), 5);
    EXPECT_EQ(Month(3), 8);
    page->OnNext();
    page->OnNext();
    EXPECT_EQ(Month(0), 1);
    EXPECT_EQ(Month(3), 4);
    page->OnPrevious();
    EXPECT_EQ(Month(0), 9);
    EXPECT_EQ(Month(3), 12);
}

TEST_F(HolidayPage, RefusedWrongAndCutReplies)
{
    struct Case {
        uint16_t code;
        std::function<void(nvrsim::SimCommandKnob&)> arm;
        std::wstring balloon;
    };
    // Code 64 is the query and 66 the write. A reply under another code counts as no response. The
    // order matters: the queries fail first and leave the list empty, so the writes that follow
    // send that empty list.
    const Case cases[] = {
        {64, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 20; }, GetLangText(IDS_RESPOND_RESULT_ERROR)},
        {64, [](nvrsim::SimCommandKnob& k) { k.replyCode = 67; }, GetLangText(IDS_NO_RESPOND)},
        {64, [](nvrsim::SimCommandKnob& k) { k.payloadBytes = 2; }, GetLangText(IDS_RESPOND_FORMAT_ERROR)},
        {66, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 20; }, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(20))},
        {66, [](nvrsim::SimCommandKnob& k) { k.replyCode = 65; }, GetLangText(IDS_NO_RESPOND)},
    };
    for (const Case& c : cases) {
        nvr.knobs.clear();
        c.arm(nvr.knobs[c.code]);
        // Counted first, so that a balloon left by an earlier case cannot pass for this one's.
        const size_t before = balloons.shown.size();
        if (c.code == 64) {
            hub.SetActivePage(0);
            hub.SetActivePage(14);
        } else {
            page->OnApply();
        }
        Drain();
        ASSERT_GT(balloons.shown.size(), before) << c.code;
        EXPECT_EQ(balloons.Last(), c.balloon) << c.code;
        EXPECT_TRUE(page->IsWindowEnabled());
        if (c.code == 64) {
            // A failed query must not leave the earlier dates standing as if the NVR had sent
            // them.
            EXPECT_TRUE(Rows().empty());
        }
    }
}

TEST_F(HolidayPage, AnUnansweredQueryIsReportedWhenTheTransportGivesUpOnIt)
{
    nvr.knobs[64].unanswered = true;
    hub.SetActivePage(0);
    hub.SetActivePage(14);
    Drain();
    const size_t before = balloons.shown.size();
    // Cleared after the query was swallowed: the write below gets its answer, while the query
    // stays unanswered.
    nvr.knobs.clear();
    Advance(181'000);
    page->OnApply();  // this request finds the query overdue
    Drain();
    ASSERT_GT(balloons.shown.size(), before);
    // The first new balloon is the query's report. The write can add its own after it, so Last()
    // would not do here.
    EXPECT_EQ(balloons.Texts()[before], GetLangText(IDS_NO_RESPOND));
    EXPECT_TRUE(Rows().empty());
}

// Made by the page, the calendars get no font as the page's controls do: their month, weekdays
// and days draw as a calendar given the page's font draws them, not in the default face.
TEST_F(HolidayPage, TheCalendarsDrawInThePagesFont)
{
    const auto pixels = [](CMyMonth& month) {
        // Without this the shot could hold what was drawn before the fonts were changed.
        month.Invalidate();
        const WindowShot shot(month.GetSafeHwnd());
        std::vector<COLORREF> all;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x)
                all.push_back(shot.At(x, y));
        return all;
    };
    for (pagetest::Language language : pagetest::kBothLanguages) {
        page.Drop();
        UseLanguage(language);
        page.Make(hub, 14);
        Drain();
        CMyMonth& month = page->Calendar(0);
        const std::vector<COLORREF> drawn = pixels(month);
        // The default font must give a different picture first; otherwise the equality below would
        // hold whichever font the calendar used.
        month.SetValue(1, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        month.SetValue(2, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        EXPECT_FALSE(pixels(month) == drawn) << "the page's font is the default one";
        month.SetValue(1, page->GetFont());
        month.SetValue(2, page->GetFont());
        EXPECT_TRUE(pixels(month) == drawn);
    }
}

TEST_F(HolidayPage, PhotographsWithMarkedDays)
{
    for (pagetest::Language language : pagetest::kBothLanguages) {
        page.Drop();
        UseLanguage(language);
        page.Make(hub, 14);
        Drain();
        // 14 February joins the three dates from the NVR. Nothing is applied, so the page made for
        // the second language starts from the same three.
        Pick(1, 14);
        page->OnAdd();
        EXPECT_TRUE(std::filesystem::exists(Shoot(*page, Page::IDD, "marked")));
    }
}

}  // namespace
