// The record pages worked by pointer presses at each control's place: every press's request
// bytes, balloon, popup or state, one table a page.
#include "CDlgNVRApplyToCamera.h"
#include "CDlgNVRCameraRecordSchedule.h"
#include "CDlgNVRCameraRecordSet.h"
#include "CDlgNVRHolidaySet.h"
#include "CDlgRecordDetail.h"
#include "CExCheckBox.h"
#include "CExRadio.h"
#include "CTsWComboBox.h"
#include "LangText.h"
#include "PageFixture.h"
#include "GestureRows.h"
#include "MouseTools.h"
#include "PageTools.h"
#include "PickerLayout.h"
#include "TreeItems.h"
#include "UserInput.h"
#include "textkeys/LangKeys.h"

#include <chrono>
#include <list>

namespace {

using pagetest::Bytes;
using pagetest::ItemOf;
using pagetest::PageFixture;
using pagetest::PressRow;
using pagetest::Wire;

// Fixture for the four tests below. A test first fills the simulated NVR's state, then makes one
// of the three held pages on the hub and works its rows in order. Rows build on one another: a
// press acts on what the earlier presses left, so moving or removing a row changes what the later
// ones must expect.
class RecordsClickTable : public PageFixture {
protected:
    // The pages go before the base fixture is torn down, since they were made on its hub. A test
    // makes one page, so two of these drops act on holders that were never filled.
    void TearDown() override
    {
        holiday.Drop();
        policy.Drop();
        detail.Drop();
        PageFixture::TearDown();
    }
    // A camera's policy as the NVR keeps it, in this record mode: 30 days, continuous with
    // audio, 7 s kept before an event and 45 s after.
    nvrsim::SimPolicy& StorePolicy(uint32_t camera, uint8_t mode)
    {
        // A reference into the simulator's state, so a test can still change the schedule through
        // it. That has to happen before the page is made and the camera pressed, as the page then
        // shows and writes back what is stored.
        nvrsim::SimPolicy& stored = state.cameras[camera].policy;
        stored.retentionDays = 30;
        stored.mode = mode;
        // Bit 0 is continuous recording and bit 5 is audio: the policy test expects 0x01 once
        // audio is switched off, and 0x1E (bits 1 to 4) for event recording with three zones and
        // the digital input.
        stored.flags = 0x21;
        stored.preSeconds = 7;
        stored.postSeconds = 45;
        return stored;
    }
    void RunGestures(const std::vector<recordtest::GestureRow>& rows)
    {
        // Gesture rows run outside the press walk, so they get the NVR, the messages and the
        // draining step handed to them here.
        recordtest::RunGestures(rows, nvr, messages, [this] { Drain(); });
    }
    // Fails the test with the controls no row pressed.
    void ExpectAllPressed(pagetest::PressWalk& walk, CWnd& page)
    {
        // Compared with an empty list instead of tested for emptiness, so that a failure prints
        // the names of the controls left out.
        EXPECT_EQ(walk.Unpressed(page.GetSafeHwnd()), std::vector<std::string>{});
    }

    pagetest::PageHolder<CDlgNVRHolidaySet> holiday;
    pagetest::PageHolder<CDlgNVRCameraRecordSet> policy;
    pagetest::PageHolder<CDlgRecordDetail> detail;
};

// Tells whether a day is chosen in the calendar. The date parts are needed as out parameters and
// then dropped; the return value is the answer.
bool Picked(const CMyMonth& calendar)
{
    int day = 0, month = 0, year = 0;
    return calendar.GetSelectedDate(day, month, year);
}

// The middle of the gap between two neighbouring days' boxes of one week.
POINT BetweenDays(const CMyMonth& calendar)
{
    // The loop has no upper bound because it ends by day 2: a week's row holds seven days, so if
    // day 1 closes its row, days 2 and 3 share the next one. Equal tops mean the same row.
    for (int day = 1;; ++day) {
        const RECT left = calendar.DayBox(day);
        const RECT right = calendar.DayBox(day + 1);
        if (left.top == right.top)
            return POINT{(left.right + right.left) / 2, (left.top + left.bottom) / 2};
    }
}

// Reads the check state of a radio button or a check box by its id. The id must name an existing
// control of the page that is one of these two kinds.
bool Checked(CWnd& page, int id)
{
    CWnd* w = page.GetDlgItem(id);
    // The pointer cast yields null for a control that is no radio button, which leads on to the
    // check box below.
    if (auto* radio = dynamic_cast<CExRadio*>(w))
        return radio->GetCheck() == BST_CHECKED;
    // The reference cast throws std::bad_cast for any other kind of control, so a wrong id ends
    // the test instead of reading as unchecked.
    return dynamic_cast<CExCheckBox&>(*w).GetCheck() == BST_CHECKED;
}

// Adds, deletes and applies holidays through the list and the calendars. The list goes from {101,
// 501, 1225} to {101, 310, 501, 1225}, loses its first row, and gains 405; the three apply rows
// check the list after each of these changes.
TEST_F(RecordsClickTable, HolidayPage)
{
    const auto started = std::chrono::steady_clock::now();
    // A holiday is coded as month * 100 + day, so 1225 is 25 December. The order here is mixed,
    // while the rows and request bytes below are expected in ascending order.
    state.settings.holidays = {1225, 101, 501};
    holiday.Make(hub, 14);
    Drain();
    CDlgNVRHolidaySet& page = *holiday;
    using P = CDlgNVRHolidaySet;
    // The month shown by one calendar. The page opens with January in calendar 0, and the next
    // button is expected to bring May there, a step of four months.
    auto month = [&](int i) {
        int m = 0;
        page.Calendar(i).GetMonth(m);
        return m;
    };
    // Reads the codes from the rows' item data, so the comparison does not depend on how the list
    // words a date.
    auto rows = [&] {
        std::vector<uint32_t> out;
        for (int i = 0; i < page.List().GetItemCount(); ++i)
            out.push_back(static_cast<uint32_t>(page.List().GetItemData(i)));
        return out;
    };
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    // A press on a day of one calendar, and the state it leaves the day in: only a day chosen
    // is picked.
    auto day = [&page](std::string name, int calendar, int d, int state) {
        // Window and place are callables, worked out when the row runs, because the calendars
        // change month between rows. The parameters are captured by value since they are gone by
        // then.
        return PressRow{.control = std::move(name),
                        .window = [&page, calendar] { return page.Calendar(calendar).GetSafeHwnd(); },
                        .at = [&page, calendar, d] { return recordtest::Centre(page.Calendar(calendar).DayBox(d)); },
                        .after = [&page, calendar, d, state] {
                            CMyMonth& shown = page.Calendar(calendar);
                            // Checks both directions: a day expected as selected must be the
                            // calendar's choice, and for a day expected as marked the calendar
                            // must have no choice at all.
                            return shown.DayState(d) == state && Picked(shown) == (state == CMyMonth::kSelected);
                        }};
    };
    // The order carries the state. "add" takes the day picked just before it, and "delete" removes
    // row 0 (101) because the row before selected it. The previous button must bring back January
    // so that calendar 2 shows March again, where the 10th is now marked. An apply request holds a
    // 16-bit count followed by that many 16-bit codes.
    std::vector<PressRow> table = {
        day("10 March in the third calendar", 2, 10, CMyMonth::kSelected),
        {.control = "add", .window = ItemOf(page, P::kAdd),
         .after = [&] { return rows() == std::vector<uint32_t>{101, 310, 501, 1225}; }},
        {.control = "apply", .window = ItemOf(page, P::kApply), .request = 66,
         .bytes = [] { return Wire().U16(4).U16(101).U16(310).U16(501).U16(1225).Get(); }, .balloon = applied},
        {.control = "first row", .window = ItemOf(page, P::kList),
         .at = [&] { return pagetest::RowPoint(page.List(), 0); },
         .after = [&] { return page.List().GetItemState(0, LVIS_SELECTED) == LVIS_SELECTED; }},
        {.control = "delete", .window = ItemOf(page, P::kDelete),
         .after = [&] { return rows() == std::vector<uint32_t>{310, 501, 1225}; }},
        {.control = "apply after delete", .window = ItemOf(page, P::kApply), .request = 66,
         .bytes = [] { return Wire().U16(3).U16(310).U16(501).U16(1225).Get(); }, .balloon = applied},
        {.control = "next months", .window = ItemOf(page, P::kNext), .after = [&] { return month(0) == 5; }},
        {.control = "previous months", .window = ItemOf(page, P::kPrevious), .after = [&] { return month(0) == 1; }},
        // A marked day is no choice; a press between two days' boxes picks none.
        day("10 March, a holiday already", 2, 10, CMyMonth::kMarked),
        {.control = "between two days of February", .window = [&] { return page.Calendar(1).GetSafeHwnd(); },
         .at = [&] { return BetweenDays(page.Calendar(1)); }, .after = [&] { return !Picked(page.Calendar(1)); }},
        day("5 April in the fourth calendar", 3, 5, CMyMonth::kSelected),
        {.control = "add the April day", .window = ItemOf(page, P::kAdd),
         .after = [&] { return rows() == std::vector<uint32_t>{310, 405, 501, 1225}; }},
        {.control = "apply with the April day", .window = ItemOf(page, P::kApply), .request = 66,
         .bytes = [] { return Wire().U16(4).U16(310).U16(405).U16(501).U16(1225).Get(); }, .balloon = applied},
    };
    // One walk runs the table and is then asked for what is left unpressed, so the check must use
    // this same object.
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    ExpectAllPressed(walk, page);
    // RecordProperty puts the number of rows and the time taken into GoogleTest's report; neither
    // can fail the test.
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

// Works the policy controls from a stored "always, continuous, with audio" policy, and checks the
// bytes written after a series of changes. Settings carry over between rows, so the second policy
// request still holds the seconds and the audio state set before the first.
TEST_F(RecordsClickTable, RecordPolicyPage)
{
    const auto started = std::chrono::steady_clock::now();
    constexpr uint32_t kCamera = 1001;
    constexpr uint32_t kOther = 1002;
    nvrsim::SimPolicy& stored = StorePolicy(kCamera, 1);
    stored.schedule[0] = 0x01;
    // A schedule has 24 bytes a day for eight days, at day * 24 + hour, so 191 = 7 * 24 + 23 is
    // the last hour of the last day. With the first and last bytes set, a shifted or shortened
    // schedule does not match.
    stored.schedule[191] = 0x01;
    // A copy, so the expected bytes stay the same whatever the apply requests do to the stored
    // policy.
    const Bytes schedule(stored.schedule.begin(), stored.schedule.end());
    policy.Make(hub, 7);
    Drain();
    CDlgNVRCameraRecordSet& page = *policy;
    using P = CDlgNVRCameraRecordSet;
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    // Days, mode, flags, schedule, pre and post seconds of one camera's extended policy.
    auto policyOf = [schedule](uint32_t camera, uint32_t days, uint8_t mode, uint8_t flags, uint8_t pre, uint8_t post) {
        // Fields in the order they are sent. The first apply is policyOf(kCamera, 30, 1, 0x1E, 3,
        // 10): 30 days, mode 1 for always, the event bits without audio, 3 s before and 10 s
        // after. The caller puts a count of one policy in front.
        return Wire().U32(camera).U32(days).U8(mode).U8(flags).Raw(schedule).U8(pre).U8(post).Get();
    };
    auto combo = [&](int id) -> CComboBox& { return *dynamic_cast<CComboBox*>(page.GetDlgItem(id)); };
    // Makes the step that runs while the camera picker is open. With ok it ticks the other camera
    // and confirms; otherwise it just cancels, and that row expects neither a request nor a
    // balloon.
    auto pickOther = [&](bool ok) {
        return [ok] {
            pagetest::InsidePopup([ok](CDialogPopup& popup) {
                auto& picker = dynamic_cast<CDlgNVRApplyToCamera&>(popup);
                if (ok) {
                    // Just kOther is ticked, and the expected requests carry a count of 1 with
                    // that camera alone, so the page's own camera must not be sent along.
                    HTREEITEM item = grouptest::FindData(picker.Tree(), kOther, true);
                    uidrive::Click(picker.Tree().GetSafeHwnd(), pagetest::TreeCheckPoint(picker.Tree(), item));
                }
                // Before "::" C++ looks up only namespaces, types and templates, so picker:: here
                // passes over the local variable of the same name.
                pagetest::PressInPopup(popup, ok ? picker::kOk : picker::kCancel);
            });
        };
    };
    // Opens nothing itself: it presses one button in the schedule popup that the row's own press
    // has opened. Drawing in that popup is left to the SchedulePopup test.
    auto scheduleThen = [](int button) {
        return [button] {
            pagetest::InsidePopup([button](CDialogPopup& popup) { pagetest::PressInPopup(popup, button); });
        };
    };

    // Captures id by value, because the returned check runs long after this call's parameter is
    // gone.
    auto checked = [&](int id) { return [&page, id] { return Checked(page, id); }; };
    // Rows up to the first apply. Pressing the camera loads its policy, which must show as always
    // and continuous; event recording then enables the zone boxes, so it has to come before them.
    // The four boxes set bits 1 to 4 (0x1E), and audio off clears bit 5.
    std::vector<PressRow> table = {
        {.control = "camera in the tree", .window = ItemOf(page, P::kTree),
         .at = [&] { return pagetest::TreeItemPoint(page.Tree(), recordtest::FindItem(page.Tree(), kCamera, true)); },
         .request = 37, .bytes = [] { return Wire().U32(1).U32(kCamera).U8(1).Get(); },
         .after = [&] { return page.SelectedCamera() == kCamera && Checked(page, P::kAlways) && Checked(page, P::kNormal); }},
        {.control = "event recording", .window = ItemOf(page, P::kEvent),
         .after = [&] { return Checked(page, P::kEvent) && page.GetDlgItem(P::kZone1)->IsWindowEnabled(); }},
        {.control = "zone 1", .window = ItemOf(page, P::kZone1), .after = checked(P::kZone1)},
        {.control = "zone 2", .window = ItemOf(page, P::kZone2), .after = checked(P::kZone2)},
        {.control = "zone 3", .window = ItemOf(page, P::kZone3), .after = checked(P::kZone3)},
        {.control = "digital input", .window = ItemOf(page, P::kDigitalInput), .after = checked(P::kDigitalInput)},
        {.control = "audio off", .window = ItemOf(page, P::kAudio), .after = [&] { return !Checked(page, P::kAudio); }},
    };
    // The rows that choose entry 2 of the box, which is 3 seconds in the bytes written later. They
    // are appended here because they must run before the policy is applied.
    for (PressRow& row : pagetest::ChooseRows(page, P::kPre, 2, [&] { return combo(P::kPre).GetCurSel() == 2; }))
        table.push_back(std::move(row));
    // Entry 0 of this box is 10 seconds in the written policy, in place of the stored 45.
    for (PressRow& row : pagetest::ChooseRows(page, P::kPost, 0, [&] { return combo(P::kPost).GetCurSel() == 0; }))
        table.push_back(std::move(row));
    // Begins with the apply that checks all the choices so far. Cycling when full is then written
    // as 1000000 days, continuous without audio as flags 0x01, and by schedule as mode 2; these go
    // to the other camera. The control requests at the end carry 0 for stop and 1 for start after
    // the camera.
    const std::vector<PressRow> rest = {
        {.control = "apply the policy", .window = ItemOf(page, P::kApplyPolicy), .request = 134,
         .bytes = [&] { return Wire().U8(1).U32(1).Raw(policyOf(kCamera, 30, 1, 0x1E, 3, 10)).Get(); },
         .balloon = applied},
        {.control = "cycle when full", .window = ItemOf(page, P::kCycle),
         .after = [&] { return page.GetDlgItem(P::kDays)->GetWindowText() == GetLangText(IDS_RECORD_CYCLE); }},
        {.control = "continuous", .window = ItemOf(page, P::kNormal),
         .after = [&] { return Checked(page, P::kNormal) && !page.GetDlgItem(P::kZone1)->IsWindowEnabled(); }},
        {.control = "by schedule", .window = ItemOf(page, P::kSchedule),
         .after = [&] { return page.GetDlgItem(P::kScheduleButton)->IsWindowEnabled() != FALSE; }},
        {.control = "the schedule, cancelled", .window = ItemOf(page, P::kScheduleButton),
         .meanwhile = scheduleThen(CDlgNVRCameraRecordSchedule::kCancel),
         .after = [] { return CDialogPopup::GetModalCount() == 0; }},
        {.control = "the schedule, kept", .window = ItemOf(page, P::kScheduleButton),
         .meanwhile = scheduleThen(CDlgNVRCameraRecordSchedule::kOk),
         .after = [] { return CDialogPopup::GetModalCount() == 0; }},
        {.control = "apply the policy to another camera", .window = ItemOf(page, P::kApplyPolicyTo),
         .meanwhile = pickOther(true), .request = 134,
         .bytes = [&] { return Wire().U8(1).U32(1).Raw(policyOf(kOther, 1000000, 2, 0x01, 3, 10)).Get(); },
         .balloon = applied},
        {.control = "apply to, cancelled", .window = ItemOf(page, P::kApplyPolicyTo), .meanwhile = pickOther(false)},
        {.control = "always", .window = ItemOf(page, P::kAlways),
         .after = [&] { return Checked(page, P::kAlways) && !Checked(page, P::kSchedule); }},
        {.control = "stop recording", .window = ItemOf(page, P::kStop), .after = checked(P::kStop)},
        {.control = "apply the control", .window = ItemOf(page, P::kApplyControl), .request = 41,
         .bytes = [] { return Wire().U32(1).U32(kCamera).U8(0).Get(); }, .balloon = applied},
        {.control = "start recording", .window = ItemOf(page, P::kStart), .after = checked(P::kStart)},
        {.control = "apply the control to another camera", .window = ItemOf(page, P::kApplyControlTo),
         .meanwhile = pickOther(true), .request = 41, .bytes = [] { return Wire().U32(1).U32(kOther).U8(1).Get(); },
         .balloon = applied},
    };
    // Appended last, so that the seconds chosen above are in place when the first row here applies
    // the policy.
    table.insert(table.end(), rest.begin(), rest.end());

    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    ExpectAllPressed(walk, page);
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

// The question before hours are deleted, from the first to the last hour code yyyymmddhh.
std::wstring DeleteQuestion(uint64_t first, uint64_t last)
{
    // Splits an hour code from the left. 2024030106 gives 2024030106 / 1000000 = 2024, then 202403
    // % 100 = 3, 20240301 % 100 = 1 and 2024030106 % 100 = 6: year, month, day, hour.
    auto hour = [](uint64_t c) {
        return FormatLangNum4(IDS_RECORD_DELETE_TIME, static_cast<uint32_t>(c / 1000000),
                              static_cast<uint32_t>(c / 10000 % 100), static_cast<uint32_t>(c / 100 % 100),
                              static_cast<uint32_t>(c % 100));
    };
    return FormatLangText2(IDS_RECORD_DELETE_CMF, hour(first), hour(last));
}

// Sixteen days of one camera (two pages): paging by buttons, by the page box and by the day
// search; hours of a day and whole days dragged in the chart, confirmed or not, and deleted.
TEST_F(RecordsClickTable, RecordStatusPage)
{
    const auto started = std::chrono::steady_clock::now();
    constexpr uint32_t kCamera = 1001;
    // Static, because the checks below capture just the page and hand these days to at() and
    // count(). Those take a key by reference, as the standard maps do, and a plain local constant
    // would then have to be captured.
    static constexpr uint32_t D1 = 20240301, D2 = 20240302, D3 = 20240303;
    // Adding 1 to a yyyymmdd number gives the next date only within a month; these run from
    // 20240301 to 20240316. Bit h stands for hour h, so each day has its first and last hour
    // recorded.
    for (uint32_t day = D1; day < D1 + 16; ++day)
        state.settings.recordDays[kCamera][day] = 1u | (1u << 23);
    // Replaces the first day's hours with 6 and 8. A drag over hours 5 to 9 must then ask about 6
    // to 8, the recorded hours at the two ends, and not about the hours dragged.
    state.settings.recordDays[kCamera][D1] = (1u << 6) | (1u << 8);
    detail.Make(hub, 8);
    Drain();
    CDlgRecordDetail& page = *detail;
    using P = CDlgRecordDetail;
    CRecordDetailCtrl& chart = page.Chart();
    auto pageText = [&page](const wchar_t* text) { return [&page, text] { return page.PageBox().GetWindowText() == text; }; };
    auto enabled = [&page](int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    // Places in the chart as its last paint laid them out.
    auto cell = [&chart](int row, int hour) {
        ::UpdateWindow(chart.GetSafeHwnd());
        // UpdateWindow above forces a pending paint to happen now. Without it the rectangle could
        // still be that of the page or camera shown before, and the drag would start in the wrong
        // place.
        return recordtest::Centre(chart.CellRect(row, hour));
    };
    // The label at the head of a day's row; dragging over labels takes whole days, where dragging
    // over cells takes hours.
    auto label = [&chart](int row) {
        ::UpdateWindow(chart.GetSafeHwnd());
        return recordtest::Centre(chart.LabelRect(row));
    };
    // The camera, the begin (hour code and "0000") and the end (hour code and "5959").
    auto deletion = [](uint64_t first, uint64_t last) {
        // For hours 6 to 8 of the first day this gives "20240301060000" and "20240301085959", so
        // the last hour is included to its final second.
        return [first, last] {
            return Wire().U32(kCamera).Text(std::to_string(first) + "0000").Text(std::to_string(last) + "5959").Get();
        };
    };
    // Sixteen days need two pages, and the buttons must be enabled to match: next on the first
    // page, previous on the second.
    const std::vector<PressRow> paging = {
        {.control = "camera in the tree", .window = ItemOf(page, P::kTree),
         .at = [&] { return pagetest::TreeItemPoint(page.Tree(), recordtest::FindItem(page.Tree(), kCamera, true)); },
         .request = 88, .bytes = [] { return Wire().U32(kCamera).Get(); },
         .after = [&, first = pageText(L"1/2")] { return first() && enabled(P::kNext) && !enabled(P::kPrevious); }},
        {.control = "next page", .window = ItemOf(page, P::kNext),
         .after = [&, second = pageText(L"2/2")] { return second() && !enabled(P::kNext) && enabled(P::kPrevious); }},
        {.control = "previous page", .window = ItemOf(page, P::kPrevious),
         .after = [&, first = pageText(L"1/2")] { return first() && enabled(P::kNext) && !enabled(P::kPrevious); }},
    };
    // The day search must bring back page 1, for the drags count rows from the top of the page
    // shown and row 0 has to be the first day. The cancelled drag sends no request and leaves the
    // hours alone; the confirmed one leaves the day in place with no hours. Dragging label 2 up to
    // label 1 still yields the earlier day first, and 16 - 2 = 14 days then fit one page.
    const std::vector<recordtest::GestureRow> gestures = {
        {.control = "page box, 2 and Enter", .window = ItemOf(page, P::kPageBox), .act = recordtest::TypeAndEnter(L"2"),
         .after = pageText(L"2/2")},
        {.control = "day search, the first day and Enter", .window = ItemOf(page, P::kSearch),
         .act = recordtest::TypeAndEnter(L"20240301"), .after = pageText(L"1/2")},
        {.control = "hours 5 to 9 of the first day, not confirmed", .window = ItemOf(page, P::kChart),
         .act = recordtest::DragThrough([&] { return std::vector<POINT>{cell(0, 5), cell(0, 7), cell(0, 9)}; }),
         .answer = IDCANCEL, .message = DeleteQuestion(uint64_t{D1} * 100 + 6, uint64_t{D1} * 100 + 8),
         .after = [&page] { return page.Days().at(D1) == ((1u << 6) | (1u << 8)); }},
        {.control = "hours 5 to 9 of the first day", .window = ItemOf(page, P::kChart),
         .act = recordtest::DragThrough([&] { return std::vector<POINT>{cell(0, 5), cell(0, 9)}; }),
         .answer = IDOK, .message = DeleteQuestion(uint64_t{D1} * 100 + 6, uint64_t{D1} * 100 + 8), .request = 90,
         .bytes = deletion(uint64_t{D1} * 100 + 6, uint64_t{D1} * 100 + 8),
         .after = [&page] { return page.Days().at(D1) == 0; }},
        {.control = "days of rows 2 up to 1", .window = ItemOf(page, P::kChart),
         .act = recordtest::DragThrough([&] { return std::vector<POINT>{label(2), label(1)}; }),
         .answer = IDOK, .message = DeleteQuestion(uint64_t{D2} * 100, uint64_t{D3} * 100 + 23), .request = 90,
         .bytes = deletion(uint64_t{D2} * 100, uint64_t{D3} * 100 + 23),
         .after = [&page, one = pageText(L"1/1")] { return page.Days().size() == 14 && page.Days().count(D2) == 0 && one(); }},
    };
    // Every other item of the tree: a group clears the chart, a camera asks for its hours.
    auto cleared = [&page] { return page.StateText().GetText() == GetLangText(IDS_NONE) && page.Chart().GetPageCount() == 0; };
    // The root has a row of its own, since the loop below leaves it out.
    std::vector<PressRow> group = {
        {.control = "the top group", .window = ItemOf(page, P::kTree),
         .at = [&] { return pagetest::TreeItemPoint(page.Tree(), page.Tree().GetRootItem()); }, .after = cleared},
    };
    // The tree is read now, before a row is pressed, but each row keeps the item's data and looks
    // the item up again when it runs.
    for (const grouptest::TreeEntry& entry : grouptest::ReadTree(page.Tree())) {
        // Images 7 and 8 mark groups. The kind goes into the lookup together with the data, to
        // tell a group from a camera.
        const bool camera = entry.image != 7 && entry.image != 8;
        // Both are pressed elsewhere: the root by the row above, this camera by the paging rows.
        if (entry.item == page.Tree().GetRootItem() || entry.data == kCamera)
            continue;
        PressRow row{.control = "tree item " + std::to_string(entry.data), .window = ItemOf(page, P::kTree),
                     .at = [&page, data = entry.data, camera] {
                         return pagetest::TreeItemPoint(page.Tree(), recordtest::FindItem(page.Tree(), data, camera));
                     },
                     .after = cleared};
        // A camera overrides the group's expectation: it must send a request with its id and
        // replace the "none" text.
        if (camera) {
            row.request = 88;
            row.bytes = [data = entry.data] { return Wire().U32(data).Get(); };
            row.after = [&page] { return page.StateText().GetText() != GetLangText(IDS_NONE); };
        }
        group.push_back(std::move(row));
    }
    pagetest::PressWalk walk = Walk();
    // The order matters: paging chooses the camera whose chart the gestures work on, and the group
    // rows clear that chart, so they come last. One walk runs both tables, so the final check
    // counts the presses of both.
    walk.Run(paging);
    RunGestures(gestures);
    walk.Run(group);
    ExpectAllPressed(walk, page);
    RecordProperty("rows", static_cast<int>(paging.size() + gestures.size() + group.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

// The schedule popup opened from the record policy page: drawn and closed without keeping it,
// then drawn over hour headers, day headers, cells and past the grid's edge in each paint mode
// and kept; the policy written afterwards carries the schedule drawn, byte by byte.
TEST_F(RecordsClickTable, SchedulePopup)
{
    const auto started = std::chrono::steady_clock::now();
    constexpr uint32_t kCamera = 1001;
    using Popup = CDlgNVRCameraRecordSchedule;
    nvrsim::SimPolicy& stored = StorePolicy(kCamera, 2);
    // Two cells stand out from the empty schedule: hour 0 of the first day and hour 0 of day 7,
    // the holiday column. No drag below touches either, so the final bytes also show that cells
    // left alone keep their values.
    stored.schedule.fill(0);
    stored.schedule[0] = 0x01;
    stored.schedule[7 * 24] = 0x1F;
    // Taken before the popup is used; it is the expected schedule after closing without keeping,
    // and the base on which the drawn one is built.
    const Bytes unchanged(stored.schedule.begin(), stored.schedule.end());
    policy.Make(hub, 7);
    Drain();
    CDlgNVRCameraRecordSet& page = *policy;
    using P = CDlgNVRCameraRecordSet;
    const std::wstring applied = GetLangText(IDS_APPLY_SUCCESS);
    // The extended policy: days, mode by schedule, continuous with audio, 7 s before, 40 s after.
    auto written = [](const Bytes& schedule) {
        // The stored 45 s after an event are expected back as 40, though no row touches that box.
        // The schedule is copied into the check, so the bytes are those at the time of this call.
        return [schedule] { return Wire().U8(1).U32(1).U32(kCamera).U32(30).U8(2).U8(0x21).Raw(schedule).U8(7).U8(40).Get(); };
    };
    // What the popup's drags paint, in their order: mode and byte over days and hours.
    Bytes drawn = unchanged;
    // Fills a rectangle with both ends included, so the last hour of day 2 is byte 2 * 24 + 23 =
    // 71.
    auto paint = [&drawn](int firstDay, int lastDay, int firstHour, int lastHour, uint8_t byte) {
        for (int day = firstDay; day <= lastDay; ++day)
            for (int hour = firstHour; hour <= lastHour; ++hour)
                drawn[static_cast<size_t>(day * 24 + hour)] = byte;
    };
    // The calls follow the order of the drags, since a later one wins where they overlap. Day 1
    // shows it: hour 5 goes from 0x01 to 0x13, hour 10 from 0x13 to 0x00, hour 23 from 0x13 to
    // 0x01. They must also come before the table, which copies the result.
    paint(0, 7, 5, 6, 0x01);
    // The grid's value 9 is written as 0x13: the event bits move up one place and bit 0 is set, 9
    // * 2 + 1 = 19. Continuous, 16 in the grid, is written as 0x01, and 0 stays 0.
    paint(1, 2, 0, 23, 0x13);
    paint(0, 3, 10, 11, 0x00);
    paint(0, 7, 23, 23, 0x01);

    // Inside the popup: its grid's places, its rows.
    auto popupRows = [this](Popup& popup, bool keep) {
        // The helpers below hold references to this grid, so they may be used just while the popup
        // is open.
        CNVRScheduleCtrl& grid = popup.Grid();
        auto cell = [&grid](int day, int hour) { return recordtest::Centre(grid.GetCellRect(day, hour)); };
        auto hourHeader = [&grid](int hour) { return recordtest::Centre(grid.GetRowHeaderRect(hour)); };
        auto dayHeader = [&grid](int day) { return recordtest::Centre(grid.GetColumnHeaderRect(day)); };
        auto gridAt = [&grid] { return grid.GetSafeHwnd(); };
        auto drag = [](std::function<std::vector<POINT>()> path) { return recordtest::DragThrough(std::move(path)); };
        auto paints = [&grid](int value) { return [&grid, value] { return grid.m_paintValue == value; }; };
        // Also asks that the drag mode is back to 0, so a drag that painted the cell but did not
        // end with the button's release fails.
        auto cellIs = [&grid](int day, int hour, int value) {
            return [&grid, day, hour, value] { return grid.GetCell(day, hour) == value && grid.GetDragMode() == 0; };
        };
        // A walk of its own for the popup, as the page's walk is still in the middle of the press
        // that opened it.
        pagetest::PressWalk walk = Walk();
        // The drag must show in the grid, or closing would have nothing to discard. The page's
        // next apply then has to send the schedule unchanged. No paint mode is chosen first: the
        // popup opens painting 16, continuous.
        if (!keep) {
            RunGestures({{.control = "hours 5 and 6, then closed", .window = gridAt,
                          .act = drag([=] { return std::vector<POINT>{hourHeader(5), hourHeader(6)}; }),
                          .after = cellIs(3, 6, 16)}});
            walk.Run({{.control = "close", .window = ItemOf(popup, Popup::kClose)}});
            return;
        }
        // Two hour headers paint these hours for all eight days; the cell checked is in the last
        // column, day 7.
        RunGestures({{.control = "hour headers 5 to 6", .window = gridAt,
                      .act = drag([=] { return std::vector<POINT>{hourHeader(5), hourHeader(6)}; }),
                      .after = cellIs(7, 5, 16)}});
        // The paint value adds up bits: zone 1 is 1, zone 2 is 2, zone 3 is 4 and the digital
        // input is 8. All four make 15; taking off zone 2 leaves 13, and zone 3 then leaves 9, the
        // value the next drag paints.
        walk.Run({
            {.control = "event recording", .window = ItemOf(popup, Popup::kEvent), .after = paints(0)},
            {.control = "zone 1", .window = ItemOf(popup, Popup::kZone1), .after = paints(1)},
            {.control = "zone 2", .window = ItemOf(popup, Popup::kZone2), .after = paints(3)},
            {.control = "zone 3", .window = ItemOf(popup, Popup::kZone3), .after = paints(7)},
            {.control = "digital input", .window = ItemOf(popup, Popup::kDigitalInput), .after = paints(15)},
            {.control = "zone 2 off", .window = ItemOf(popup, Popup::kZone2), .after = paints(13)},
            {.control = "zone 3 off", .window = ItemOf(popup, Popup::kZone3), .after = paints(9)},
        });
        RunGestures({{.control = "day headers Tuesday to Wednesday", .window = gridAt,
                      .act = drag([=] { return std::vector<POINT>{dayHeader(1), dayHeader(2)}; }),
                      .after = cellIs(2, 23, 9)}});
        // Event recording without a zone also paints 0, so the value alone does not prove the
        // mode; the disabled zone box does.
        walk.Run({{.control = "no recording", .window = ItemOf(popup, Popup::kNone),
                   .after = [&popup, none = paints(0)] { return none() && !popup.GetDlgItem(Popup::kZone1)->IsWindowEnabled(); }}});
        // Dragged backwards in both day and hour. The cell checked is day 1, hour 10, which is
        // neither end of the drag, so the rectangle between them must be filled.
        RunGestures({{.control = "cells Thursday 11 to Monday 10", .window = gridAt,
                      .act = drag([=] { return std::vector<POINT>{cell(3, 11), cell(0, 10)}; }),
                      .after = cellIs(1, 10, 0)}});
        walk.Run({{.control = "continuous", .window = ItemOf(popup, Popup::kNormal), .after = paints(16)}});
        RunGestures({{.control = "holiday 23 to past the grid's bottom left", .window = gridAt,
                      .act = drag([=, &grid] {
                          // The drag ends 10 pixels left of and below the client area. It must
                          // count as the nearest cell, day 0 at hour 23, and so paint the last
                          // hour of all eight days.
                          RECT client{};
                          grid.GetClientRect(&client);
                          return std::vector<POINT>{cell(7, 23), POINT{-10, client.bottom + 10}};
                      }),
                      .after = cellIs(0, 23, 16)}});
        // Cancel is pressed by the record policy table.
        EXPECT_EQ(walk.Unpressed(popup.GetSafeHwnd()), (std::vector<std::string>{"button 1105", "button 1221", "button 1222"}));
        // Pressed after the check above, which still needs the popup's window. The three buttons
        // listed there are this one, close, which the other run presses, and cancel.
        walk.Run({{.control = "ok", .window = ItemOf(popup, Popup::kOk)}});
    };
    auto inside = [popupRows](bool keep) {
        return [popupRows, keep] {
            pagetest::InsidePopup([popupRows, keep](CDialogPopup& popup) { popupRows(dynamic_cast<Popup&>(popup), keep); });
        };
    };
    // The first apply shows that closing the popup dropped its drawing, the second that ok kept
    // it. The camera is stored with mode 2, by schedule, so the schedule button is enabled as soon
    // as the camera is pressed.
    const std::vector<PressRow> table = {
        {.control = "camera in the tree", .window = ItemOf(page, P::kTree),
         .at = [&] { return pagetest::TreeItemPoint(page.Tree(), recordtest::FindItem(page.Tree(), kCamera, true)); },
         .request = 37, .bytes = [] { return Wire().U32(1).U32(kCamera).U8(1).Get(); },
         .after = [&page] { return page.GetDlgItem(P::kScheduleButton)->IsWindowEnabled() != FALSE; }},
        {.control = "the schedule, drawn and closed", .window = ItemOf(page, P::kScheduleButton), .meanwhile = inside(false),
         .after = [] { return CDialogPopup::GetModalCount() == 0; }},
        {.control = "apply: the schedule as it was", .window = ItemOf(page, P::kApplyPolicy), .request = 134,
         .bytes = written(unchanged), .balloon = applied},
        {.control = "the schedule, drawn and kept", .window = ItemOf(page, P::kScheduleButton), .meanwhile = inside(true),
         .after = [] { return CDialogPopup::GetModalCount() == 0; }},
        {.control = "apply: the schedule drawn", .window = ItemOf(page, P::kApplyPolicy), .request = 134,
         .bytes = written(drawn), .balloon = applied},
    };
    pagetest::PressWalk walk = Walk();
    walk.Run(table);
    RecordProperty("rows", static_cast<int>(table.size()));
    RecordProperty("ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count()));
}

}  // namespace
