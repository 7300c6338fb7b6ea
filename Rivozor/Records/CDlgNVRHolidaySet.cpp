/*
 * Edits the NVR's holidays, kept as month and day without a year, in a list and a set of calendars
 * that mark them. OnSetActive asks for them with request 64, and ShowReply fills m_holidays, the
 * rows and the marks from the answer. OnAdd and OnDelete then change all three on the page alone,
 * until OnApply sends the whole set with request 66. m_pending holds the id of the awaited reply,
 * and 0 means that none is awaited.
 */
#include "CDlgNVRHolidaySet.h"

#include "ActivePageShow.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CfgErrorText.h"
#include "HolidayCodecs.h"
#include "LangText.h"
#include "calender_setting.h"
#include "NVRPageSinks.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/window_ops.h"

#include <ctime>
#include <list>
#include <vector>

namespace {

using Page = CDlgNVRHolidaySet;

const DialogItem kItems[] = {
    {Page::kCalendarLabel, WC_STATICW, SS_LEFT, {10, 2, 500, 22}},
    {Page::kCalendarPlace, WC_STATICW, SS_LEFT, {10, 24, 500, 434}, true},
    {Page::kPrevious, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {515, 190, 585, 216}, false, L"<<"},
    {Page::kNext, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {515, 226, 585, 252}, false, L">>"},
    {Page::kListLabel, WC_STATICW, SS_LEFT, {600, 2, 870, 22}},
    {Page::kList, WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, {600, 24, 870, 390}, false, L"",
     WS_EX_CLIENTEDGE},
    {Page::kAdd, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {600, 404, 680, 430}},
    {Page::kDelete, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {695, 404, 775, 430}},
    {Page::kApply, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {790, 404, 870, 430}},
};
const DialogTemplateRegistration kRegistration{{Page::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

constexpr int kPageType = 14;
// The error number whose text OnApply shows when the request did not go out.
constexpr uint32_t kNotSent = 1001;

int CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 100 stands for the year 2000.
    return local.tm_year + 1900;
}

}  // namespace

// Packs a date as month times 100 plus day: 25 December becomes 1225. Numeric order is thus
// calendar order, which the sorting of the rows relies on.
HolidayDate MakeHolidayDate(int month, int day) { return static_cast<HolidayDate>(month * 100 + day); }

// Splits the packed form again, 1225 into month 12 and day 25. The calendars want a full date, so
// the current year is filled in.
CalendarDate HolidayDateToCalendarDate(HolidayDate date)
{
    return CalendarDate{CurrentYear(), date / 100, date % 100};
}

std::wstring FormatHolidayDate(HolidayDate date)
{
    return ReplaceLangArg2(ReplaceLangArg1(GetLangText(IDS_HOLIDAY_SELDATE), std::to_wstring(date / 100)),
                           std::to_wstring(date % 100));
}

// Gets the item data of two rows, which InsertRow sets to the packed date, so 101 sorts before
// 1225.
int CALLBACK CompareHolidayRows(LPARAM a, LPARAM b, LPARAM)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

BEGIN_MESSAGE_MAP(CDlgNVRHolidaySet, CDialogChild)
    ON_BN_CLICKED(Page::kAdd, &CDlgNVRHolidaySet::OnAdd)
    ON_BN_CLICKED(Page::kDelete, &CDlgNVRHolidaySet::OnDelete)
    ON_BN_CLICKED(Page::kApply, &CDlgNVRHolidaySet::OnApply)
    ON_BN_CLICKED(Page::kPrevious, &CDlgNVRHolidaySet::OnPrevious)
    ON_BN_CLICKED(Page::kNext, &CDlgNVRHolidaySet::OnNext)
END_MESSAGE_MAP()

CDlgNVRHolidaySet::CDlgNVRHolidaySet(CWnd* parent) : CDialogChild(IDD, parent)
{
    // The destructor takes this back, so the registration ends with the object.
    AdviseNVRPage(this);
}

CDlgNVRHolidaySet::~CDlgNVRHolidaySet()
{
    UnadviseNVRPage(this);
}

void CDlgNVRHolidaySet::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kPrevious, m_previous);
    DDX_Control(dx, kNext, m_next);
    DDX_Control(dx, kAdd, m_add);
    DDX_Control(dx, kDelete, m_delete);
    DDX_Control(dx, kApply, m_apply);
    DDX_Control(dx, kCalendarLabel, m_calendarLabel);
    DDX_Control(dx, kListLabel, m_listLabel);
    DDX_Control(dx, kCalendarPlace, m_calendarPlace);
    DDX_Control(dx, kList, m_list);
}

BOOL CDlgNVRHolidaySet::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    for (CTsButtonST* button : {&m_previous, &m_next, &m_delete, &m_apply, &m_add})
        SkinButton(button, 4, 1);
    for (CTsStaticText* text : {&m_listLabel, &m_calendarLabel, &m_calendarPlace})
        SkinStatic(text);
    SkinGenericCtrl(&m_list);
    m_previous.SetText(L"<<");
    m_next.SetText(L">>");
    RECT list{};
    m_list.GetClientRect(&list);
    m_list.InsertColumn(0, GetLangText(IDS_HOLIDAY).c_str(), LVCFMT_LEFT, list.right - list.left);
    // Set once here and passed to every SetDate call, so paging through the months stays within
    // this year.
    m_year = static_cast<uint16_t>(CurrentYear());
    CreateCalendars();
    return TRUE;
}

// Lays the calendars out two to a row from the corner of the placeholder control. Each is 240 by
// 200 at steps of 250 and 210, which leaves gaps of 10: calendar 3 starts 250 right of and 210
// below calendar 0.
void CDlgNVRHolidaySet::CreateCalendars()
{
    RECT place{};
    m_calendarPlace.GetWindowRect(&place);
    // The calendars are children of the dialog, so the placeholder's screen position has to be
    // turned into client coordinates.
    ScreenToClient(&place);
    for (int i = 0; i < kCalendars; ++i) {
        CMyMonth& calendar = Calendar(i);
        const int x = place.left + (i % 2) * 250;
        const int y = place.top + (i / 2) * 210;
        // A calendar that can't be created is left without its settings, and the loop goes on with
        // the next.
        if (!calendar.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, RECT{x, y, x + 240, y + 200}, this, kCalendarPlace))
            continue;
        calender_setting setting(&calendar);
        setting.ApplyPictures();
        setting.ApplyColours();
        setting.ApplyFonts();
        setting.ApplyMonthNames();
        setting.ApplyWeekdayNames();
    }
}

void CDlgNVRHolidaySet::OnSetActive()
{
    if (!ShowIfActivePage(this, kPageType))
        return;
    CNVRCommand& hub = CNVRCommand::Instance();
    // Drops any reply still on its way to an earlier request, as OnCommandReply ignores everything
    // while this is 0.
    m_pending = 0;
    m_holidays.clear();
    for (int i = 0; i < kCalendars; ++i) {
        Calendar(i).SetMarkedDates({});
        // The calendars start at January and show consecutive months.
        Calendar(i).SetDate(0, i + 1, m_year);
        Calendar(i).Invalidate();
    }
    m_list.DeleteAllItems();
    const GetHolidayInfoRequest request{};
    m_pending = hub.ActiveNVR != nullptr ? hub.ActiveNVR->SendCmd(64, &request, AUTO) : 0;
    if (m_pending == 0)
        ShowCtrlBalloon(&m_add, GetLangText(IDS_QUERY_ERROR), true, 0);
}

void CDlgNVRHolidaySet::OnCommandReply()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    if (!IsValidWindow(this) || m_pending == 0 || hub.ActiveNVR == nullptr || reply.Connection != hub.ActiveNVR ||
        reply.TransactionID != m_pending)
        return;
    // Cleared before the reply is shown, so each request is answered once. Enabling the window
    // ends the lock set by OnApply and changes nothing after a query.
    m_pending = 0;
    EnableWindow(TRUE);
    ShowReply(reply);
}

void CDlgNVRHolidaySet::ShowReply(const NVRLastReply& reply)
{
    // Request 64 must be answered by 65 and request 66 by 67; 0 means there is no expected number
    // to check.
    const uint16_t expected = reply.RequestCommandID == 64 ? 65 : reply.RequestCommandID == 66 ? 67 : 0;
    if (expected != 0 && reply.ReplyCommandID != expected) {
        ShowCtrlBalloon(&m_add, GetLangText(IDS_NO_RESPOND), true, 0);
        return;
    }
    // Has to come before the casts below, which read through the pointer.
    if (reply.Reply == nullptr) {
        ShowCtrlBalloon(&m_add, GetLangText(IDS_RESPOND_FORMAT_ERROR), true, 0);
        return;
    }
    if (reply.ReplyCommandID == 67) {
        const uint32_t result = *static_cast<const uint32_t*>(reply.Reply);
        ShowCtrlBalloon(&m_apply,
                        result == 0 ? GetLangText(IDS_APPLY_SUCCESS) : FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)),
                        true, 0);
        return;
    }
    if (reply.ReplyCommandID != 65)
        return;
    const auto* holidays = static_cast<const GetHolidayInfoReply*>(reply.Reply);
    if (holidays->Result != 0) {
        ShowCtrlBalloon(&m_add, GetLangText(IDS_RESPOND_RESULT_ERROR), true, 0);
        return;
    }
    m_holidays.clear();
    std::list<CalendarDate> marked;
    // A null Dates ends the loop at once, even if Count is above 0.
    for (uint16_t i = 0; i < holidays->Count && holidays->Dates != nullptr; ++i) {
        const HolidayDate date = holidays->Dates[i];
        // insert reports false for a date already in the set, so a repeated date gets no second
        // row or mark.
        if (!m_holidays.insert(date).second)
            continue;
        // Each new row goes to the top: the list shows the reply in reverse order.
        InsertRow(0, date);
        marked.push_back(HolidayDateToCalendarDate(date));
    }
    for (int i = 0; i < kCalendars; ++i) {
        // Each calendar gets all the dates, not just those of the month it shows, so the marks are
        // there after paging.
        Calendar(i).SetMarkedDates(marked);
        Calendar(i).Invalidate();
    }
}

void CDlgNVRHolidaySet::InsertRow(int position, HolidayDate date)
{
    const int row = m_list.InsertItem(position, FormatHolidayDate(date).c_str());
    // The packed date goes with the row, so sorting and deleting needn't read it back from the
    // translated text.
    m_list.SetItemData(row, date);
}

// Takes the selected date of every calendar, so one press can add several holidays. Calendars
// without a selection and dates already in the set are passed over.
void CDlgNVRHolidaySet::OnAdd()
{
    for (int i = 0; i < kCalendars; ++i) {
        int day = 0;
        int month = 0;
        int year = 0;
        if (!Calendar(i).GetSelectedDate(day, month, year))
            continue;
        const HolidayDate date = MakeHolidayDate(month, day);
        if (m_holidays.count(date) != 0)
            continue;
        InsertRow(m_list.GetItemCount(), date);
        Calendar(i).AddMarkedDate(HolidayDateToCalendarDate(date));
        m_holidays.insert(date);
    }
    // Sorts all rows, so the order in which the reply listed them gives way to calendar order.
    m_list.SortItems(CompareHolidayRows, 0);
}

void CDlgNVRHolidaySet::OnDelete()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    // Read before DeleteItem, which takes the row's data with it.
    const auto date = static_cast<HolidayDate>(m_list.GetItemData(row));
    for (int i = 0; i < kCalendars; ++i) {
        Calendar(i).RemoveMarkedDate(HolidayDateToCalendarDate(date));
        Calendar(i).Invalidate();
    }
    m_holidays.erase(date);
    m_list.DeleteItem(row);
}

void CDlgNVRHolidaySet::OnApply()
{
    const std::vector<HolidayDate> dates(m_holidays.begin(), m_holidays.end());  // ascending
    // Sends the complete set, not the changes, so an empty one goes out with a count of 0. The
    // request points into dates, which lives until the end of this method.
    const SetHolidayInfoRequest request{static_cast<uint16_t>(dates.size()), dates.data()};
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    const uint16_t id = nvr != nullptr ? nvr->SendCmd(66, &request, AUTO) : 0;
    if (id == 0) {
        ShowCtrlBalloon(&m_apply, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kNotSent)), true, 0);
        return;
    }
    // Replaced only after a successful send; a failed one returns above and leaves the page
    // usable. The window then stays disabled until the reply, so the set can't change meanwhile.
    m_pending = id;
    EnableWindow(FALSE);
}

// Moves every calendar by the same number of months, wrapping within 1 to 12: 11 + 4 = 15 becomes
// 3, and 2 - 4 = -2 becomes 10. One correction is enough for steps of up to 12 either way.
void CDlgNVRHolidaySet::StepMonths(int step)
{
    for (int i = 0; i < kCalendars; ++i) {
        int month = 1;
        Calendar(i).GetMonth(month);
        month += step;
        if (month > 12)
            month -= 12;
        else if (month <= 0)
            month += 12;
        Calendar(i).SetDate(0, month, m_year);
        Calendar(i).Invalidate();
    }
}
