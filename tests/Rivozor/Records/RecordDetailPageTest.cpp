// The record status page against nvrsim over TCP: a camera's record state and recorded hours,
// paging, and deleting hours or whole days after the operator confirms.
#include "CDlgRecordDetail.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "MouseTools.h"
#include "PageFixture.h"
#include "PageTools.h"
#include "WindowShot.h"
#include "platform/windows/event_loop.h"
#include "textkeys/LangKeys.h"

#include <filesystem>
#include <map>

namespace {

using recordtest::FindItem;
using pagetest::PageFixture;
using recordtest::Centre;
using recordtest::Drag;
using Page = CDlgRecordDetail;
using Days = std::map<uint32_t, uint32_t>;

constexpr uint32_t kCamera = 1001;
constexpr uint32_t kOther = 1002;
// Days are numbers written as year, month, day. The mask kept with a day has bit h set when hour h
// holds a recording, so 1u << 23 is the last hour.
constexpr uint32_t D1 = 20240301, D2 = 20240302, D3 = 20240303;

// The argument is a day times 100 plus an hour. 2024030106 splits into 2024, 3, 1 and 6, the four
// numbers the text takes.
std::wstring HourText(uint64_t c)
{
    return FormatLangNum4(IDS_RECORD_DELETE_TIME, static_cast<uint32_t>(c / 1000000), static_cast<uint32_t>((c % 1000000) / 10000),
                          static_cast<uint32_t>((c % 10000) / 100), static_cast<uint32_t>(c % 100));
}

class RecordDetailPage : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        page.Make(hub, 8);
        Drain();
    }
    void TearDown() override
    {
        page.Drop();
        PageFixture::TearDown();
    }

    // Drain brings the reply with the recorded days, and the shot then paints the chart, because
    // CellRect and LabelRect give the rectangles of the last paint. Without it a drag would aim at
    // stale places. The assertion leaves this helper, not the test that called it.
    void SelectCamera(uint32_t id)
    {
        HTREEITEM item = FindItem(page->Tree(), id, true);
        ASSERT_NE(item, nullptr) << id;
        page->Tree().SelectItem(item);
        Drain();
        WindowShot paint(page->Chart().GetSafeHwnd());
    }
    // Drags in the chart and lets the page's question and its request go out and come back.
    void DragChart(POINT from, POINT to)
    {
        Drag(page->Chart(), {from, to});
        Drain();
    }
    std::wstring PageText() { return page->PageBox().GetWindowText(); }

    pagetest::PageHolder<Page> page;
};

TEST_F(RecordDetailPage, TwoDaysOnePage)
{
    // The later day is put in first; the page must still show D1 on row 0 and D2 on row 1.
    state.settings.recordDays[kCamera] = {{D2, 1u << 23}, {D1, 1u << 0}};
    SelectCamera(kCamera);
    EXPECT_EQ(page->Days(), (Days{{D1, 1}, {D2, 1u << 23}}));
    EXPECT_EQ(PageText(), L"1/1");
    // With a single page there is nowhere to go, so the search, the page box and the next button
    // are all off.
    EXPECT_FALSE(page->SearchBox().IsWindowEnabled());
    EXPECT_FALSE(page->PageBox().IsWindowEnabled());
    EXPECT_FALSE(page->GetDlgItem(Page::kNext)->IsWindowEnabled());
    // Hour 0 filled on the first row, hour 23 on the second.
    WindowShot shot(page->Chart().GetSafeHwnd());
    // The middle of a cell is sampled to keep clear of the grid lines. Orange stands for a
    // recorded hour, white for one without.
    const POINT first = Centre(page->Chart().CellRect(0, 0));
    const POINT last = Centre(page->Chart().CellRect(1, 23));
    const POINT empty = Centre(page->Chart().CellRect(0, 23));
    EXPECT_EQ(shot.At(first.x, first.y), RGB(254, 107, 29));
    EXPECT_EQ(shot.At(last.x, last.y), RGB(254, 107, 29));
    EXPECT_EQ(shot.At(empty.x, empty.y), RGB(255, 255, 255));
}

TEST_F(RecordDetailPage, SixteenDaysPageAndSearch)
{
    for (uint32_t i = 0; i < 16; ++i)
        state.settings.recordDays[kCamera][20240301 + i] = 1;
    nvr.knobs[88].recordsPerSegment = 5;  // the list arrives in four segments
    SelectCamera(kCamera);
    EXPECT_EQ(page->Days().size(), 16u);
    // The chart shows fifteen days a page, so the sixteenth day makes a second one.
    EXPECT_EQ(PageText(), L"1/2");
    EXPECT_TRUE(page->SearchBox().IsWindowEnabled());
    EXPECT_TRUE(page->PageBox().IsWindowEnabled());
    page->OnNextPage();
    EXPECT_EQ(PageText(), L"2/2");
    EXPECT_FALSE(page->GetDlgItem(Page::kNext)->IsWindowEnabled());
    page->OnPreviousPage();
    EXPECT_EQ(PageText(), L"1/2");
    EXPECT_FALSE(page->GetDlgItem(Page::kPrevious)->IsWindowEnabled());

    // Enter in the day search and in the page box.
    auto enter = [&](CWnd& box, const wchar_t* text) {
        box.SetWindowText(text);
        // The key goes straight to PreTranslateMessage, where the page catches Enter before a
        // dialog would treat it as its default button. True means that the page used it up.
        MSG key{box.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
        EXPECT_TRUE(page->PreTranslateMessage(&key));
    };
    // 16 March is the sixteenth day and so the first on page 2. In the page box, "1/2" is read as
    // page 1, while 7 lies past the end and the box returns to the page still shown.
    enter(page->SearchBox(), L"20240316");
    EXPECT_EQ(PageText(), L"2/2");
    enter(page->PageBox(), L"1/2");
    EXPECT_EQ(PageText(), L"1/2");
    enter(page->PageBox(), L"7");
    EXPECT_EQ(PageText(), L"1/2");
}

TEST_F(RecordDetailPage, HoursOfOneDayAreConfirmedDeletedAndLeaveTheChart)
{
    state.settings.recordDays[kCamera] = {{D1, (1u << 6) | (1u << 7) | (1u << 8) | (1u << 9)}, {D2, 1}};
    SelectCamera(kCamera);
    // The answer must be queued before the drag, because the question comes up inside DragChart
    // while posted messages are handled.
    messages.answers.push_back(IDOK);
    DragChart(Centre(page->Chart().CellRect(0, 6)), Centre(page->Chart().CellRect(0, 8)));
    ASSERT_EQ(messages.shown.size(), 1u);
    // Row 0 is D1, so the drag from hour 6 to hour 8 asks about 2024030106 to 2024030108. Of the
    // bits 6 to 9, the first three go.
    EXPECT_EQ(messages.shown[0].text, FormatLangText2(IDS_RECORD_DELETE_CMF, HourText(D1 * 100ull + 6), HourText(D1 * 100ull + 8)));
    EXPECT_EQ(messages.shown[0].title, GetLangText(IDS_RECORD_DELETE));
    // Sent as D 06 0000 to D 08 5959: hour 9 stays on the NVR and in the chart.
    EXPECT_EQ(state.settings.recordDays[kCamera], (Days{{D1, 1u << 9}, {D2, 1}}));
    EXPECT_EQ(page->Days(), (Days{{D1, 1u << 9}, {D2, 1}}));

    // Cancel sends nothing.
    DragChart(Centre(page->Chart().CellRect(1, 0)), Centre(page->Chart().CellRect(1, 0)));
    // No answer was queued for this second question, which counts as cancel. The press and release
    // on one cell still make a range of one hour.
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(state.settings.recordDays[kCamera], (Days{{D1, 1u << 9}, {D2, 1}}));
}

TEST_F(RecordDetailPage, WholeDaysStopAtTheLastDay)
{
    state.settings.recordDays[kCamera] = {{D1, 1}, {D2, 2}, {D3, 4}};
    SelectCamera(kCamera);
    messages.answers.push_back(IDOK);
    // A drag over the labels takes whole days: the question runs from hour 0 of D1 to hour 23 of
    // D2, although each day holds a single recorded hour.
    DragChart(Centre(page->Chart().LabelRect(0)), Centre(page->Chart().LabelRect(1)));
    EXPECT_EQ(messages.shown.back().text, FormatLangText2(IDS_RECORD_DELETE_CMF, HourText(D1 * 100ull), HourText(D2 * 100ull + 23)));
    EXPECT_EQ(state.settings.recordDays[kCamera], (Days{{D3, 4}}));
    EXPECT_EQ(page->Days(), (Days{{D3, 4}}));

    // More rows than days: the question, the end and the local delete stop at the last day.
    state.settings.recordDays[kCamera] = {{D1, 1}, {D2, 2}, {20240310, 8}};
    // The days were changed on the NVR behind the page's back. Selecting the group first makes the
    // camera a new selection, so that its days are queried again.
    page->Tree().SelectItem(FindItem(page->Tree(), 1, false));
    SelectCamera(kCamera);
    uint64_t first = 0, last = 0;
    // A start of 24 stands for whole days, and the third argument is then a number of days. Nine
    // are asked for from D2, but the list has just one more, 20240310, so the range ends there at
    // hour 23.
    ASSERT_TRUE(page->ComputeDeleteRange(D2, 24, 9, first, last));
    EXPECT_EQ(last, 20240310ull * 100 + 23);
    messages.answers.push_back(IDOK);
    DragChart(Centre(page->Chart().LabelRect(1)), Centre(page->Chart().LabelRect(8)));
    EXPECT_EQ(messages.shown.back().text, FormatLangText2(IDS_RECORD_DELETE_CMF, HourText(D2 * 100ull), HourText(20240310ull * 100 + 23)));
    EXPECT_EQ(state.settings.recordDays[kCamera], (Days{{D1, 1}}));
    EXPECT_EQ(page->Days(), (Days{{D1, 1}}));
    // Ranges the page cannot delete.
    EXPECT_FALSE(page->ComputeDeleteRange(D1, 0, 0, first, last));
    EXPECT_FALSE(page->ComputeDeleteRange(D1, 25, 1, first, last));
    // The two ranges by hour fail on their numbers: 25 is neither an hour nor the 24 for whole
    // days, and 20 plus 5 hours runs past the end of the day.
    EXPECT_FALSE(page->ComputeDeleteRange(D1, 20, 5, first, last));
    // D3 is not among the days the page holds, so even a well-formed hour range on it is refused.
    EXPECT_FALSE(page->ComputeDeleteRange(D3, 0, 1, first, last));
}

TEST_F(RecordDetailPage, RecordStatesAGroupAndAnotherCamera)
{
    struct Case {
        uint32_t bits;
        std::wstring text;
        COLORREF colour;
    };
    const std::wstring work = GetLangText(IDS_RECORD_WORK), fail = GetLangText(IDS_RECORD_FAILCNT),
                       dis = GetLangText(IDS_RECORD_DISCNT), nord = GetLangText(IDS_RECORD_NORD);
    // Each bit that has a text adds a blank and that text, so 0x18, which is 0x08 and 0x10
    // together, gives two in a row. The grey belongs to 0x08 alone; with a second bit the colour
    // is black. A bit without a text leaves the string empty.
    const Case cases[] = {
        {0, L" " + work, RGB(241, 141, 2)},
        {0x08, L" " + fail, RGB(89, 86, 86)},
        {0x18, L" " + fail + L" " + dis, RGB(0, 0, 0)},
        {0x200, L" " + nord, RGB(0, 0, 0)},
        {0x400, L"", RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Page::GetRecordStateText(c.bits), c.text) << c.bits;
        EXPECT_EQ(Page::GetRecordStateColor(c.bits), c.colour) << c.bits;
    }

    state.settings.recordDays[kCamera] = {{D1, 1}};
    SelectCamera(kCamera);
    EXPECT_EQ(page->StateText().GetText(), L" " + nord);  // nvrsim's cameras start stopped
    // Another camera empties the chart at once, before its reply.
    nvr.knobs[88].unanswered = true;
    // With the query left unanswered, nothing but the page itself can have emptied the chart.
    // Otherwise the operator could delete hours of the new camera while looking at those of the
    // old.
    SelectCamera(kOther);
    EXPECT_TRUE(page->Days().empty());
    EXPECT_EQ(page->Chart().GetPageCount(), 0);
    nvr.knobs.clear();
    // A group has no record state, so the text changes to the one for none.
    page->Tree().SelectItem(FindItem(page->Tree(), 1, false));
    Drain();
    EXPECT_EQ(page->StateText().GetText(), GetLangText(IDS_NONE));
}

TEST_F(RecordDetailPage, HostileDayLists)
{
    state.settings.rawRecordDays[kCamera] = {
        {"20240302", 1}, {"20240301", 2}, {"20240302", 4},  // out of order, repeated: the first mask stays
        {"abcdefgh", 8},                                     // no digit: skipped
        {" 2024030", 16},                                    // a blank, then seven digits
        {"20240303", 0xFF000001},                            // bits past hour 23
    };
    SelectCamera(kCamera);
    // The page's list comes out sorted with one entry a day. The short text is read as the number
    // 2024030 and sorts first, D2 keeps mask 1 and not 4, and the bits above 23 stay in the stored
    // mask.
    EXPECT_EQ(page->Days(), (Days{{2024030, 16}, {D1, 2}, {D2, 1}, {D3, 0xFF000001}}));

    // 31 days over several segments make three pages.
    state.settings.rawRecordDays.clear();
    for (uint32_t i = 0; i < 31; ++i)
        state.settings.recordDays[kOther][20240101 + i] = 1;
    // 31 days at 7 a segment take five segments, the last with three days. The page must join them
    // before it counts its pages: 15, 15 and 1.
    nvr.knobs[88].recordsPerSegment = 7;
    SelectCamera(kOther);
    EXPECT_EQ(page->Days().size(), 31u);
    EXPECT_EQ(PageText(), L"1/3");
}

// Code 88 is the query for the recorded days and 90 the delete. Each case spoils one of them by a
// refusal, a reply under another code or a payload cut short, and names the balloon the operator
// should then see.
TEST_F(RecordDetailPage, RefusedWrongAndCutReplies)
{
    state.settings.recordDays[kCamera] = {{D1, 1}};
    state.settings.recordDays[kOther] = {{D1, 1}};
    struct Case {
        uint16_t code;
        std::function<void(nvrsim::SimCommandKnob&)> arm;
        std::wstring balloon;
    };
    const Case cases[] = {
        {88, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 20; }, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(20))},
        {88, [](nvrsim::SimCommandKnob& k) { k.replyCode = 91; }, GetLangText(IDS_NO_RESPOND)},
        {88, [](nvrsim::SimCommandKnob& k) { k.payloadBytes = 6; }, GetLangText(IDS_RESPOND_FORMAT_ERROR)},
        {90, [](nvrsim::SimCommandKnob& k) { k.refuseWith = 20; }, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(20))},
        {90, [](nvrsim::SimCommandKnob& k) { k.replyCode = 89; }, GetLangText(IDS_NO_RESPOND)},
    };
    // Changing between two cameras from case to case makes every selection a new one, so that the
    // query really goes out each time.
    bool other = false;
    for (const Case& c : cases) {
        nvr.knobs.clear();
        const uint32_t camera = other ? kOther : kCamera;
        other = !other;
        // A fault in the query must be set before the camera is selected. For a delete the query
        // has to succeed first, or the chart would have no hour to drag over, so the fault is set
        // after the selection.
        if (c.code == 88) {
            c.arm(nvr.knobs[88]);
            SelectCamera(camera);
            EXPECT_TRUE(page->Days().empty());
        } else {
            SelectCamera(camera);
            c.arm(nvr.knobs[90]);
            messages.answers.push_back(IDOK);
            DragChart(Centre(page->Chart().CellRect(0, 0)), Centre(page->Chart().CellRect(0, 0)));
            EXPECT_EQ(page->Days(), (Days{{D1, 1}}));  // nothing removed here
        }
        EXPECT_EQ(balloons.Last(), c.balloon) << c.code;
    }
}

TEST_F(RecordDetailPage, AnUnansweredQueryIsReportedWhenTheTransportGivesUpOnIt)
{
    state.settings.recordDays[kOther] = {{D1, 1}};
    nvr.knobs[88].unanswered = true;
    SelectCamera(kCamera);
    // The count from before the jump in time is also the index of the next balloon, so the check
    // below looks at the first one shown after it, whatever follows.
    const size_t before = balloons.shown.size();
    // The knob is cleared so that the second camera's query is answered; the first one stays
    // without a reply and is overdue once the clock has moved.
    nvr.knobs.clear();
    Advance(181'000);
    SelectCamera(kOther);  // this request finds the first one overdue
    ASSERT_GT(balloons.shown.size(), before);
    EXPECT_EQ(balloons.Texts()[before], GetLangText(IDS_NO_RESPOND));
    EXPECT_EQ(page->Days(), (Days{{D1, 1}}));
}

TEST_F(RecordDetailPage, PhotographsWithHoursAndASelection)
{
    state.settings.recordDays[kCamera] = {{D1, 0x00FF00}, {D2, 0xFFFFFF}, {D3, 0x0000FF}, {20240305, 0xF0000F}};
    for (pagetest::Language language : pagetest::kBothLanguages) {
        // The page is made anew after the language changes, since an open window would keep the
        // texts it was created with.
        page.Drop();
        UseLanguage(language);
        page.Make(hub, 8);
        Drain();
        SelectCamera(kCamera);
        // Drag is called directly here: DragChart would also drain the messages and so bring up
        // the delete question. The picture is to show the chart with its selection frame.
        Drag(page->Chart(), {Centre(page->Chart().CellRect(1, 4)), Centre(page->Chart().CellRect(1, 10))});
        EXPECT_TRUE(std::filesystem::exists(Shoot(*page, Page::IDD, "hours")));
    }
}

}  // namespace
