// The record chart: pages, day search, and the ranges a drag posts to its parent.
#include "CRecordDetailCtrl.h"
#include "MouseTools.h"
#include "PageFixture.h"
#include "WindowShot.h"

#include <filesystem>
#include <map>
#include <vector>

namespace {

using pagetest::PageFixture;
using recordtest::Centre;
using recordtest::Drag;

// The chart's parent: keeps what the chart posts.
class ChartHost : public CWnd {
public:
    struct Posted {
        uint32_t day;
        int start;
        int count;
    };
    std::vector<Posted> posted;

    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == CRecordDetailCtrl::kSelectionMessage)
            posted.push_back({static_cast<uint32_t>(wparam), static_cast<int>(lparam & 0xFFFF),
                              static_cast<int>((lparam >> 16) & 0xFFFF)});
        return CWnd::WindowProc(message, wparam, lparam);
    }
};

// n consecutive days of March and April 2024 from the 1st, each with this mask.
std::map<uint32_t, uint32_t> Days(int n, uint32_t mask)
{
    std::map<uint32_t, uint32_t> days;
    for (int i = 0; i < n; ++i)
        days[i < 31 ? 20240301 + i : 20240401 + (i - 31)] = mask;
    return days;
}

class RecordChart : public PageFixture {
protected:
    void SetUp() override
    {
        logInAtSetUp = false;
        PageFixture::SetUp();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 620, 420, nullptr, nullptr));
        CStatic maker;
        ASSERT_TRUE(maker.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, RECT{10, 10, 10 + 590, 10 + 400}, &host, 1247));
        ASSERT_TRUE(chart.SubclassWindow(maker.Detach()));
        Paint();
    }
    void TearDown() override
    {
        chart.DestroyWindow();
        host.DestroyWindow();
        PageFixture::TearDown();
    }
    // Paints the chart now: its rectangles are those of the last paint.
    void Paint() { WindowShot shot(chart.GetSafeHwnd()); }
    // Lets posted messages arrive.
    void Flush() { Drain(); }

    ChartHost host;
    CRecordDetailCtrl chart;
};

TEST_F(RecordChart, PagesOfFifteenDays)
{
    struct Case {
        int days;
        int pages;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{15, 1}, Case{16, 2}, Case{31, 3}}) {
        chart.SetData(Days(c.days, 1), true);
        EXPECT_EQ(chart.GetPageCount(), c.pages) << c.days;
        EXPECT_EQ(chart.m_nCurPage, 1) << c.days;  // a reset always shows the first page
    }
    chart.SetData(Days(16, 1), true);
    chart.NextPage();
    EXPECT_EQ(chart.m_nCurPage, 2);
    chart.NextPage();  // past the last page: stays
    EXPECT_EQ(chart.m_nCurPage, 2);
    chart.SetPage(0);
    EXPECT_EQ(chart.m_nCurPage, 2);
    // Days removed without a reset: the page stays unless it no longer exists.
    chart.SetData(Days(15, 1), false);
    EXPECT_EQ(chart.m_nCurPage, 1);
    chart.SetData(Days(0, 1), false);
    EXPECT_EQ(chart.m_nCurPage, 0);
    Paint();  // an empty chart paints its grid and hours
    // Days arriving for a chart that had none start on the first page.
    chart.SetData(Days(3, 1), false);
    EXPECT_EQ(chart.m_nCurPage, 1);
    Paint();
}

TEST_F(RecordChart, DaySearch)
{
    chart.SetData(Days(20, 1), true);
    struct Case {
        const wchar_t* text;
        int page;
    };
    const Case cases[] = {
        {L"20240316", 2},      // the 16th day
        {L"20240301", 1},
        {L"  20240318x", 2},   // blanks before, anything after the digits
        {L"20240331", 1},      // not present: nothing changes
        {L"", 1}, {L"abc", 1}, {L"0", 1},
        {L"99999999999999999999", 1},  // too long for a day: no wrap into another
    };
    for (const Case& c : cases) {
        chart.SetPage(1);
        chart.GoToDay(c.text);
        EXPECT_EQ(chart.m_nCurPage, c.page) << c.text;
    }
}

TEST_F(RecordChart, DragsPostRecordedHoursOrWholeDays)
{
    std::map<uint32_t, uint32_t> days = Days(3, 0);
    days[20240301] = (1u << 6) | (1u << 8);
    days[20240302] = 1u << 0;
    days[20240303] = 1u << 23;
    chart.SetData(days, true);
    Paint();

    // Hours 5 to 9 of a day holding 6 and 8: 6 to 8.
    Drag(chart, {Centre(chart.CellRect(0, 5)), Centre(chart.CellRect(0, 9))});
    Flush();
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.posted[0].day, 20240301u);
    EXPECT_EQ(host.posted[0].start, 6);
    EXPECT_EQ(host.posted[0].count, 3);
    EXPECT_EQ(chart.SelectionMode(), CRecordDetailCtrl::kHourRange);

    // Hours without recordings post nothing; a drag leaving to the left stops at hour 0 and
    // keeps its row when the pointer wanders down.
    Drag(chart, {Centre(chart.CellRect(0, 12)), Centre(chart.CellRect(0, 20))});
    const POINT h3 = Centre(chart.CellRect(1, 3));
    Drag(chart, {h3, POINT{-50, h3.y + 100}});
    Flush();
    ASSERT_EQ(host.posted.size(), 2u);
    EXPECT_EQ(host.posted[1].day, 20240302u);
    EXPECT_EQ(host.posted[1].start, 0);
    EXPECT_EQ(host.posted[1].count, 1);
    const RECT frame = chart.SelectionFrame();
    EXPECT_EQ(frame.left, chart.CellRect(1, 0).left);
    EXPECT_EQ(frame.right, chart.CellRect(1, 3).right);
    EXPECT_EQ(frame.top, chart.CellRect(1, 0).top);

    // From the label of row 2 up to row 0: three whole days from the first.
    Drag(chart, {Centre(chart.LabelRect(2)), Centre(chart.LabelRect(0))});
    // Over more rows than days: the range stops at the last day.
    Drag(chart, {Centre(chart.LabelRect(1)), Centre(chart.LabelRect(9))});
    // A press on a row without a day selects but posts nothing.
    Drag(chart, {Centre(chart.LabelRect(5)), Centre(chart.LabelRect(6))});
    Flush();
    ASSERT_EQ(host.posted.size(), 4u);
    EXPECT_EQ(host.posted[2].day, 20240301u);
    EXPECT_EQ(host.posted[2].start, 24);
    EXPECT_EQ(host.posted[2].count, 3);
    EXPECT_EQ(host.posted[3].day, 20240302u);
    EXPECT_EQ(host.posted[3].start, 24);
    EXPECT_EQ(host.posted[3].count, 2);
    EXPECT_EQ(chart.SelectionMode(), CRecordDetailCtrl::kDayRange);
}

TEST_F(RecordChart, AnEmptyChartTakesNoPress)
{
    chart.SetData({}, true);
    Paint();
    Drag(chart, {Centre(chart.LabelRect(0)), Centre(chart.LabelRect(2))});
    Flush();
    EXPECT_TRUE(host.posted.empty());
    EXPECT_EQ(chart.SelectionMode(), CRecordDetailCtrl::kNone);
}

TEST_F(RecordChart, PhotographWithHoursAndASelection)
{
    for (pagetest::Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        std::map<uint32_t, uint32_t> days = Days(12, 0x00FF00);
        days[20240303] = 0xFFFFFF;
        days[20240305] = 0x000001;
        chart.SetData(days, true);
        Paint();
        Drag(chart, {Centre(chart.CellRect(1, 9)), Centre(chart.CellRect(1, 14))});
        Flush();
        EXPECT_TRUE(std::filesystem::exists(Shoot(host, 186, "chart")));
    }
}

}  // namespace
