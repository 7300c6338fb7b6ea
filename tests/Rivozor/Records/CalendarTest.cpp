// The month calendar: month lengths, where the days sit, picking and marking.
#include "CMyMonth.h"
#include "CalendarDate.h"
#include "MouseTools.h"
#include "PageFixture.h"
#include "WindowShot.h"
#include "calender_setting.h"

#include <filesystem>
#include <list>

namespace {

using pagetest::PageFixture;
using recordtest::Centre;

// The calendar's parent: counts the picks it hears of.
class CalendarHost : public CWnd {
public:
    int picks = 0;
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == CMyMonth::kDayPicked)
            ++picks;
        return CWnd::WindowProc(message, wparam, lparam);
    }
};

TEST(CalendarDates, DaysInMonth)
{
    struct Case {
        int year, month, days;
    };
    const Case cases[] = {{2000, 2, 29}, {2023, 2, 28}, {2024, 2, 29}, {2100, 2, 28}, {2023, 1, 31},
                          {2023, 4, 30}, {2023, 9, 30}, {2023, 12, 31}, {2023, 11, 30}, {2023, 8, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    EXPECT_EQ(WeekdayOf(2024, 6, 1), 7);  // a Saturday
    EXPECT_EQ(WeekdayOf(2023, 10, 1), 1);  // a Sunday
}

class Calendar : public PageFixture {
protected:
    void SetUp() override
    {
        logInAtSetUp = false;
        PageFixture::SetUp();
        Make();
    }
    void Make()
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 260, 220, nullptr, nullptr));
        ASSERT_TRUE(month.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, RECT{10, 10, 250, 210}, &host, 1232));
        calender_setting setting(&month);
        setting.ApplyPictures();
        setting.ApplyColours();
        setting.ApplyFonts();
        setting.ApplyMonthNames();
        setting.ApplyWeekdayNames();
    }
    void TearDown() override
    {
        month.DestroyWindow();
        host.DestroyWindow();
        PageFixture::TearDown();
    }
    // Paints the calendar now: a press reads the day states of the last paint.
    void Paint() { WindowShot shot(month.GetSafeHwnd()); }
    void Press(POINT p) { month.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
    void Show(int day, int m, int year)
    {
        month.SetDate(day, m, year);
        month.Invalidate();
        Paint();
    }

    CalendarHost host;
    CMyMonth month;
};

TEST_F(Calendar, DaysSitInTheirWeekdayColumns)
{
    // June 2024 starts on a Saturday and has 30 days; March 2025 also starts on a Saturday and
    // has 31: its 31st is in the sixth row, under Monday.
    Show(0, 3, 2025);
    const RECT first = month.DayBox(1);
    const RECT second = month.DayBox(2);
    const RECT last = month.DayBox(31);
    EXPECT_GT(first.left, second.left);  // Saturday, then Sunday of the next row
    const int rowHeight = second.top - first.top;
    ASSERT_GT(rowHeight, 0);
    EXPECT_EQ((last.top - first.top) / rowHeight, 5);  // the sixth row
    EXPECT_EQ(last.left, month.DayBox(3).left);  // day 3 is the first Monday
    EXPECT_EQ(last.right - last.left, 27);
    EXPECT_EQ(last.bottom - last.top, 20);
    EXPECT_EQ(month.DayState(31), CMyMonth::kOrdinary);
    EXPECT_EQ(month.DayState(32), CMyMonth::kAbsent);
}

TEST_F(Calendar, PickingMarkingAndClearing)
{
    Show(0, 2, 2023);
    month.SetMarkedDates({CalendarDate{2024, 2, 29}, CalendarDate{1999, 2, 14}});
    Paint();
    EXPECT_EQ(month.DayState(29), CMyMonth::kAbsent);  // no 29 February in 2023
    EXPECT_EQ(month.DayState(14), CMyMonth::kMarked);  // marked in every year

    // A press between two boxes picks nothing and tells nobody.
    const RECT one = month.DayBox(1);
    const RECT two = month.DayBox(2);
    Press(POINT{(one.right + two.left) / 2, (one.top + one.bottom) / 2});
    EXPECT_EQ(host.picks, 0);
    int day = 0, m = 0, year = 0;
    EXPECT_FALSE(month.GetSelectedDate(day, m, year));

    // A marked day cannot be picked; an ordinary one can, once.
    Press(Centre(month.DayBox(14)));
    EXPECT_EQ(host.picks, 0);
    Press(Centre(month.DayBox(20)));
    EXPECT_EQ(host.picks, 1);
    ASSERT_TRUE(month.GetSelectedDate(day, m, year));
    EXPECT_EQ(day, 20);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(year, 2023);
    Paint();
    Press(Centre(month.DayBox(20)));
    EXPECT_EQ(host.picks, 1);

    // Day 0 clears the selection: the day can be picked again.
    Show(0, 2, 2023);
    EXPECT_FALSE(month.GetSelectedDate(day, m, year));
    Press(Centre(month.DayBox(20)));
    EXPECT_EQ(host.picks, 2);

    month.RemoveMarkedDate(CalendarDate{1999, 2, 14});
    EXPECT_EQ(month.DayState(14), CMyMonth::kOrdinary);
    month.RemoveMarkedDate(CalendarDate{1999, 2, 14});  // nothing left to remove
    std::list<CalendarDate> marked;
    month.GetMarkedDates(marked);
    EXPECT_EQ(marked.size(), 1u);
}

TEST_F(Calendar, NamesAreCutToTheirSlots)
{
    std::wstring months[12];
    for (auto& name : months)
        name = std::wstring(25, L'M');
    std::wstring weekdays[7];
    for (auto& name : weekdays)
        name = std::wstring(25, L'W');
    month.SetMonthNames(months);
    month.SetWeekdayNames(weekdays);
    EXPECT_EQ(month.MonthName(12).size(), 19u);
    EXPECT_EQ(month.WeekdayName(6).size(), 19u);
    // The setting cuts weekday names to 9 characters.
    calender_setting(&month).ApplyWeekdayNames();
    EXPECT_LE(month.WeekdayName(0).size(), 9u);
    EXPECT_FALSE(month.WeekdayName(0).empty());
    EXPECT_FALSE(month.MonthName(1).empty());
}

TEST_F(Calendar, Photographs)
{
    for (pagetest::Language language : pagetest::kBothLanguages) {
        month.DestroyWindow();
        host.DestroyWindow();
        UseLanguage(language);
        Make();
        Show(0, 12, 2024);
        month.SetMarkedDates({CalendarDate{2024, 12, 25}, CalendarDate{2024, 12, 31}});
        Press(Centre(month.DayBox(10)));
        Paint();
        EXPECT_TRUE(std::filesystem::exists(Shoot(host, 1232, "calendar")));
    }
}

}  // namespace
