/*
 * Runs the log tab as a chain of NVR commands. Showing the window asks for the logged days (104);
 * that reply fills the date boxes and starts a search (106), whose reply adds the rows and
 * rebuilds the paging. StartQuery copies the filters into members, and paging and export work from
 * those copies, so a changed box counts from the next search on. m_queryID holds the transaction
 * of a 104 or 106, m_daysID that of a 112 or 114 about the kept days, and 0 means none.
 * OnCommandReply drops a reply that matches neither, so a newer request replaces an older one.
 */
#include "CDlgNVRLog.h"

#include "CDlgLogExport.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CfgErrorText.h"
#include "CodePages.h"
#include "LangText.h"
#include "LogEvents.h"
#include "LogTemplate.h"
#include "LogTexts.h"
#include "platform/files/path_bytes.h"
#include "platform/files/shown_name.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/file_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum : int {
    kDateLabel = 1399,
    kDashLabel = 1402,
    kTypeLabel = 1294,
    kEventLabel = 1405,
    kSourceLabel = 1407,
    kSourceIDLabel = 1410,
    kReserveLabel = 1422,
    kStartDay = 1400,
    kEndDay = 1401,
    kType = 1146,
    kEvent = 1406,
    kSource = 1408,
    kSourceID = 1409,
    kSearch = 1403,
    kList = 1392,
    kFirst = 1396,
    kPrev = 1312,
    kNext = 1313,
    kLast = 1397,
    kPageBox = 1393,
    kTotal = 1415,
    kExport = 1151,
    kReserve = 1423,
    kSet = 1424,
};

// CBS_OWNERDRAWFIXED without CBS_HASSTRINGS makes Windows keep no item text for these boxes, so
// items must be added, read and removed through the CTsWComboBox object.
constexpr DWORD kDropList = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP;

// Rectangles are left, top, right, bottom. For a combo box the bottom is that of the dropped list:
// kStartDay runs from 10 to 210 for box and list together. The page box is CBS_DROPDOWN so that a
// page number can be typed into it.
const DialogItem kItems[] = {
    {kDateLabel, WC_STATICW, SS_LEFT, {10, 10, 70, 32}},
    {kStartDay, WC_COMBOBOXW, kDropList, {75, 10, 195, 210}},
    {kDashLabel, WC_STATICW, SS_CENTER, {200, 10, 230, 32}},
    {kEndDay, WC_COMBOBOXW, kDropList, {235, 10, 355, 210}},
    {kTypeLabel, WC_STATICW, SS_LEFT, {365, 10, 425, 32}},
    {kType, WC_COMBOBOXW, kDropList, {430, 10, 550, 210}},
    {kEventLabel, WC_STATICW, SS_LEFT, {560, 10, 620, 32}},
    {kEvent, WC_COMBOBOXW, kDropList, {625, 10, 870, 310}},
    {kSourceLabel, WC_STATICW, SS_LEFT, {10, 42, 70, 64}},
    {kSource, WC_COMBOBOXW, kDropList, {75, 42, 195, 210}},
    {kSourceIDLabel, WC_STATICW, SS_LEFT, {200, 42, 290, 64}},
    {kSourceID, WC_EDITW, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {295, 42, 425, 64}},
    {kSearch, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {440, 40, 520, 66}},
    {kList, L"SysListView32", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, {10, 76, 870, 466}},
    {kFirst, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {10, 478, 70, 500}},
    {kPrev, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {75, 478, 135, 500}},
    {kPageBox, WC_COMBOBOXW, CBS_DROPDOWN | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP, {140, 478, 230, 678}},
    {kNext, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {235, 478, 295, 500}},
    {kLast, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {300, 478, 360, 500}},
    {kTotal, WC_STATICW, SS_LEFT, {370, 478, 560, 500}},
    {kExport, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {565, 476, 645, 502}},
    {kReserveLabel, WC_STATICW, SS_RIGHT, {650, 478, 745, 500}},
    {kReserve, WC_EDITW, ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP, {748, 478, 788, 500}},
    {kSet, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {792, 476, 872, 502}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRLog::IDD, WS_CHILD, 0, {880, 520}, L"", kItems}};

constexpr COLORREF kRowColour = 0xFFFFFF;
constexpr COLORREF kReserveBorder = 0xB3A8A4;

// The order is the index order of m_labels: entry 1 is the dash, which InitControls reaches as
// m_labels[1]. DoDataExchange loops over this list, so it must not grow past the 7 elements of
// that array.
constexpr int kLabelIds[] = {kDateLabel, kDashLabel, kTypeLabel, kEventLabel, kSourceLabel, kSourceIDLabel, kReserveLabel};

// Reads 8 bytes and looks for no terminator, so the field passed must be at least that long.
// "20240105" passes, "2024-1-5" fails at its fifth character.
bool IsLogDay(const uint8_t* text)
{
    return std::all_of(text, text + 8, [](uint8_t c) { return c >= '0' && c <= '9'; });
}

// "YYYY-MM-DD" of a day "YYYYMMDD".
std::string DayText(const std::string& day)
{
    // A string shorter than 6 would make substr throw; the entries of m_logDays have 8 digits.
    // "20240105" gives "2024-01-05".
    return day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6, 2);
}

// The unsigned decimal number the text starts with; false when it starts with anything else.
bool LeadingNumber(const std::wstring& text, uint32_t& value)
{
    // Stops at the first character that is no digit, so "12/40" gives 12. An empty text or "x1"
    // reads no digit and fails on i > 0.
    uint64_t n = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        // n is at most UINT32_MAX before this step, so ten times it plus 9 fits in 64 bits and the
        // test sees the true value: "4294967295" is accepted, "4294967296" is refused instead of
        // wrapping to 0.
        n = n * 10 + static_cast<uint64_t>(text[i] - L'0');
        if (n > UINT32_MAX)
            return false;
    }
    value = static_cast<uint32_t>(n);
    return i > 0;
}

CNVRCmdIntra* Active() { return CNVRCommand::Instance().ActiveNVR; }

// Empties a box through the control object, which keeps the items' texts.
void Clear(CTsWComboBox& box)
{
    // Goes down from the last item, so a deletion does not shift the indices still to come.
    for (int i = box.GetCount(); i-- > 0;)
        box.DeleteString(i);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRLog, CDialogChild)
    ON_WM_SHOWWINDOW()
    ON_CBN_SELCHANGE(kType, &CDlgNVRLog::OnTypeChanged)
    ON_BN_CLICKED(kSearch, &CDlgNVRLog::OnSearch)
    ON_BN_CLICKED(kExport, &CDlgNVRLog::OnExport)
    ON_BN_CLICKED(kPrev, &CDlgNVRLog::OnPagePrev)
    ON_BN_CLICKED(kFirst, &CDlgNVRLog::OnPageFirst)
    ON_BN_CLICKED(kNext, &CDlgNVRLog::OnPageNext)
    ON_BN_CLICKED(kLast, &CDlgNVRLog::OnPageLast)
    ON_CBN_SELCHANGE(kPageBox, &CDlgNVRLog::OnPageSelected)
    ON_BN_CLICKED(kSet, &CDlgNVRLog::OnSetReserveDays)
END_MESSAGE_MAP()

CDlgNVRLog::CDlgNVRLog() : CDialogChild(IDD, nullptr)
{
    // The registration lasts as long as the object, not the window, so a reply can arrive while
    // there is no window; OnCommandReply tests for that first.
    CNVRCommand::Instance().Advise<CNVRCommandSink>(this);
}

CDlgNVRLog::~CDlgNVRLog()
{
    // The hub is a singleton that outlives this page, so it must drop the pointer before the
    // object is gone.
    CNVRCommand::Instance().Unadvise<CNVRCommandSink>(this);
}

void CDlgNVRLog::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    for (std::size_t i = 0; i < std::size(kLabelIds); ++i)
        DDX_Control(dx, kLabelIds[i], m_labels[i]);
    DDX_Control(dx, kStartDay, m_startDay);
    DDX_Control(dx, kEndDay, m_endDay);
    DDX_Control(dx, kType, m_type);
    DDX_Control(dx, kEvent, m_event);
    DDX_Control(dx, kSource, m_source);
    DDX_Control(dx, kSourceID, m_sourceID);
    DDX_Control(dx, kSearch, m_search);
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kFirst, m_first);
    DDX_Control(dx, kPrev, m_prev);
    DDX_Control(dx, kNext, m_next);
    DDX_Control(dx, kLast, m_last);
    DDX_Control(dx, kPageBox, m_pageBox);
    DDX_Control(dx, kTotal, m_total);
    DDX_Control(dx, kExport, m_export);
    DDX_Control(dx, kReserve, m_reserve);
    DDX_Control(dx, kSet, m_set);
}

// The base call comes first because it runs the data exchange that binds the control members; the
// steps after it use those controls.
BOOL CDlgNVRLog::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    InitControls();
    ResetFilters();
    // On first creation the total is 0 and the paging is disabled. When the window is made again,
    // the object still holds the total and page of its earlier search, and the buttons follow
    // those.
    UpdatePaging();
    return TRUE;
}

void CDlgNVRLog::InitControls()
{
    for (CTsStaticText& label : m_labels)
        SkinStatic(&label);
    SkinStatic(&m_total);
    SkinEdit(&m_sourceID);
    SkinEdit(&m_reserve);
    for (CTsWComboBox* box : {&m_type, &m_source, &m_pageBox, &m_event, &m_endDay, &m_startDay})
        SkinComboBox(box, 4, 1);
    for (CTsButtonST* button : {&m_search, &m_prev, &m_next, &m_last, &m_first, &m_export, &m_set})
        SkinButton(button, 4, 1);
    // The dash and the paging arrows are the same in every language.
    m_labels[1].SetText(L"----", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    m_first.SetText(L"<<");
    m_prev.SetText(L"<");
    m_next.SetText(L">");
    m_last.SetText(L">>");
    SkinGenericCtrl(&m_list);
    if (CWnd* header = m_list.GetHeaderCtrl())
        header->SetFont(m_list.GetFont(), TRUE);
    m_reserve.SetBorderColor(kReserveBorder);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.DeleteAllItems();

    RECT client{};
    m_list.GetClientRect(&client);
    // The offsets add up to -20, so the columns stay 20 pixels short of the client width. A width
    // of 850 gives a fifth of 170 and columns of 110, 90, 100, 440 and 90, together 830.
    const int fifth = (client.right - client.left) / 5;
    const std::pair<const std::wstring*, int> columns[] = {{&IDS_LOG_DATE, fifth - 60},
                                                            {&IDS_LOG_TIME, fifth - 80},
                                                            {&IDS_LOG_TYPE, fifth - 70},
                                                            {&IDS_LOG_EVENT, fifth + 270},
                                                            {&IDS_LOG_SOURCE, fifth - 80}};
    int index = 0;
    // AddLogRows writes its texts by column number, so the order of this table and the indices 0
    // to 4 there must change together.
    for (const auto& [key, width] : columns)
        m_list.InsertColumn(index++, GetLangText(*key).c_str(), LVCFMT_LEFT, width);
}

// The codes travel as item data and StartQuery sends those, so the shown texts can follow the
// language. A code that has no text of its own gets the prompt of its box instead.
void CDlgNVRLog::ResetFilters()
{
    Clear(m_type);
    Clear(m_source);
    Clear(m_event);
    int index = 0;
    for (uint32_t type : {0u, 2u, 4u, 8u, 16u}) {
        const std::wstring text = GetLogTypeText(type);
        m_type.InsertString(index, text.empty() ? GetLangText(IDS_LOG_TYPE_SEL) : text);
        m_type.SetItemData(index++, type);
    }
    m_type.SetCurSel(0);
    index = 0;
    for (uint32_t source : {0u, 1u, 2u, 4u}) {
        const std::wstring text = GetLogSourceText(source);
        m_source.InsertString(index, text.empty() ? GetLangText(IDS_LOG_SOURCE_SEL) : text);
        m_source.SetItemData(index++, source);
    }
    m_source.SetCurSel(0);
    // SetCurSel sends no CBN_SELCHANGE, so selecting the type above did not fill the event box. It
    // gets a single prompt entry with code 0 here, until the user picks a type.
    m_event.InsertString(0, GetLangText(IDS_LOG_EVENT_SEL));
    m_event.SetItemData(0, 0);
    m_event.SetCurSel(0);
    m_sourceID.SetWindowText(L"");
}

void CDlgNVRLog::OnTypeChanged()
{
    const int selected = m_type.GetCurSel();
    if (selected < 0)
        return;
    FillEventBox(m_type.GetItemData(selected));
}

// Replaces the events by those of the chosen type and selects the first one. An event picked
// earlier is lost on purpose of the rebuild: it need not exist under the new type.
void CDlgNVRLog::FillEventBox(uint32_t type)
{
    Clear(m_event);
    int index = 0;
    for (uint32_t code : LogEventsByType(type)) {
        const std::wstring name = GetLogEventName(code);
        m_event.InsertString(index, name.empty() ? GetLangText(IDS_LOG_EVENT_SEL) : name);
        m_event.SetItemData(index++, code);
    }
    m_event.SetCurSel(0);
}

void CDlgNVRLog::OnShowWindow(BOOL show, UINT status)
{
    CDialogChild::OnShowWindow(show, status);
    if (!show)
        return;
    // The filters are reset before the requests go out, because the reply to the 104 leads into
    // StartQuery, which reads them.
    ResetFilters();
    RequestLogDays();
    RequestReserveDays();
}

void CDlgNVRLog::RequestLogDays()
{
    // Reply segments append to this list, so days left from an earlier showing would be listed
    // twice.
    m_logDays.clear();
    const EmptyRequest empty;
    // With no active NVR, or when the send yields no transaction, the ID becomes 0, which both
    // marks nothing as pending and brings up the balloon.
    m_queryID = Active() != nullptr ? Active()->SendCmd(104, &empty, AUTO) : 0;
    if (m_queryID == 0)
        Balloon(m_startDay, GetLangText(IDS_QUERY_ERROR));
}

void CDlgNVRLog::RequestReserveDays()
{
    const EmptyRequest empty;
    // Kept apart from m_queryID so that this request and the 104 sent just before it can be
    // pending together.
    m_daysID = Active() != nullptr ? Active()->SendCmd(112, &empty, AUTO) : 0;
    if (m_daysID == 0)
        Balloon(m_reserve, GetLangText(IDS_QUERY_ERROR));
}

void CDlgNVRLog::OnCommandReply()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply reply = hub.LastReply;
    // Transaction 0 is refused by itself because an idle m_queryID or m_daysID is 0 as well and
    // would match it. The connection test drops replies from an NVR that is no longer the active
    // one, whose transaction number could be the same by chance.
    if (!IsValidWindow(this) || hub.ActiveNVR == nullptr ||
        reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) || reply.TransactionID == 0 ||
        (reply.TransactionID != m_queryID && reply.TransactionID != m_daysID))
        return;
    const uint16_t request = reply.RequestCommandID;
    if (request != 104 && request != 106 && request != 112 && request != 114)
        return;
    // An answer carries the number of its request plus one: 105 for 104, 107 for 106.
    if (reply.ReplyCommandID != request + 1) {
        Balloon(m_list, GetLangText(IDS_NO_RESPOND));
        return;
    }
    if (reply.Reply == nullptr) {
        Balloon(m_list, GetLangText(IDS_RESPOND_FORMAT_ERROR));
        return;
    }
    OnReply(reply, reply.SegmentIndex == reply.SegmentTotal);
}

void CDlgNVRLog::OnReply(const NVRLastReply& reply, bool last)
{
    // The result code is read before the reply is cast to its own type, so the reply structures of
    // all four commands must begin with this 32-bit field. A value other than 0 is shown at the
    // control the request belongs to, and the rest of the reply is not read.
    const uint32_t result = *static_cast<const uint32_t*>(reply.Reply);
    if (result != 0) {
        const std::wstring failed = FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result));
        CWnd& at = reply.RequestCommandID == 112 ? static_cast<CWnd&>(m_reserve)
                   : reply.RequestCommandID == 114 ? static_cast<CWnd&>(m_set)
                                                   : static_cast<CWnd&>(m_list);
        Balloon(at, failed);
        return;
    }
    switch (reply.RequestCommandID) {
    case 104: {
        const auto& days = *static_cast<const GetLogDaysReply*>(reply.Reply);
        // A day that is not 8 digits would reach the query and the export's file name.
        for (uint32_t i = 0; i < days.Count; ++i)
            if (IsLogDay(days.Days[i].Text))
                m_logDays.emplace_back(reinterpret_cast<const char*>(days.Days[i].Text), 8);
        // Rebuilds both boxes from the whole list, so the days of earlier segments stay in when a
        // further segment arrives.
        FillDateBoxes();
        if (last) {
            // Cleared before StartQuery, which stores the transaction of its 106 in the same
            // member; clearing afterwards would make the page drop the search reply.
            m_queryID = 0;
            if (!m_logDays.empty())
                StartQuery();
        }
        return;
    }
    case 106:
        AddLogRows(*static_cast<const QueryLogReply*>(reply.Reply));
        if (last) {
            m_queryID = 0;
            // Must be set before the two calls below, since both work out the page count from it.
            m_totalRecords = static_cast<const QueryLogReply*>(reply.Reply)->Total;
            UpdatePaging();
            FillPageBox();
        }
        return;
    case 112:
        m_reserveDays = static_cast<const LogReserveDaysReply*>(reply.Reply)->Days;
        ShowReserveDays();
        if (last)
            m_daysID = 0;
        return;
    case 114:
        // Cleared first, because RequestReserveDays puts its own transaction here. The days are
        // read back from the NVR, so the box and m_reserveDays show what it reports, not what was
        // typed.
        if (last)
            m_daysID = 0;
        RequestReserveDays();
        Balloon(m_set, GetLangText(IDS_APPLY_SUCCESS));
        return;
    default: return;
    }
}

void CDlgNVRLog::FillDateBoxes()
{
    Clear(m_startDay);
    Clear(m_endDay);
    for (std::size_t i = 0; i < m_logDays.size(); ++i) {
        const std::wstring text = ToWString(DayText(m_logDays[i]));
        const int start = m_startDay.AddStringW(text);
        // The item data is the index into m_logDays, which lets StartQuery find the day without
        // reading the shown text back.
        m_startDay.SetItemData(start, static_cast<DWORD>(i));
        const int end = m_endDay.AddStringW(text);
        m_endDay.SetItemData(end, static_cast<DWORD>(i));
    }
    if (m_logDays.empty())
        return;
    // The default range runs from the first listed day to the last: with 30 days, entries 0 and
    // 29.
    m_startDay.SetCurSel(0);
    m_endDay.SetCurSel(static_cast<int>(m_logDays.size()) - 1);
}

void CDlgNVRLog::StartQuery()
{
    // A box without a selection counts as 0, the same value as its prompt entry; for a day box
    // that is the first day.
    auto selected = [](CTsWComboBox& box) {
        const int index = box.GetCurSel();
        return index < 0 ? 0u : static_cast<uint32_t>(box.GetItemData(index));
    };
    m_typeFilter = selected(m_type);
    m_sourceFilter = selected(m_source);
    m_eventFilter = selected(m_event);
    if (m_logDays.empty())
        return;
    const uint32_t start = selected(m_startDay);
    const uint32_t end = selected(m_endDay);
    m_startDayText = start < m_logDays.size() ? m_logDays[start] : std::string();
    m_endDayText = end < m_logDays.size() ? m_logDays[end] : std::string();
    // The length that QueryPage holds against kLogSourceIDMax is that of the UTF-8 bytes, not of
    // the characters typed.
    m_sourceIDText = WideToUtf8(m_sourceID.GetWindowText());
    QueryPage(1);
}

void CDlgNVRLog::QueryPage(uint32_t page)
{
    // The rows go before the checks, so a query that is not sent leaves an empty list and not the
    // rows of another page. It also gives the reply segments, which append, a clean start.
    m_list.DeleteAllItems();
    if (m_startDayText.size() != 8 || m_endDayText.size() != 8 || m_sourceIDText.size() > kLogSourceIDMax)
        return;
    QueryLogRequest request{};
    // Pages count from 1 and records from 0: with 150 a page, page 3 starts at (3 - 1) * 150 =
    // 300. Callers must pass 1 or more.
    request.First = (page - 1) * kPageSize;
    request.Count = kPageSize;
    // The day fields take 8 characters without a terminator; the size test above makes sure both
    // strings have them.
    std::memcpy(request.From.Text, m_startDayText.data(), 8);
    std::memcpy(request.To.Text, m_endDayText.data(), 8);
    request.TypeFilter = m_typeFilter;
    request.EventFilter = m_eventFilter;
    request.SourceFilter = m_sourceFilter;
    request.SourceIDLength = static_cast<uint32_t>(m_sourceIDText.size());
    // Points into the member string and does not copy it, so m_sourceIDText must stay unchanged
    // while the request is in use.
    request.SourceID = reinterpret_cast<const uint8_t*>(m_sourceIDText.data());
    m_queryID = Active() != nullptr ? Active()->SendCmd(106, &request, AUTO) : 0;
    if (m_queryID == 0)
        Balloon(m_list, GetLangText(IDS_QUERY_ERROR));
    m_currentPage = page;
}

void CDlgNVRLog::AddLogRows(const QueryLogReply& reply)
{
    for (uint32_t i = 0; i < reply.Count; ++i) {
        const NVRLogRecord& record = reply.Entries[i];
        const std::wstring tpl = GetLogEventTemplate(record.Event);
        // An event without a template gets no row, so a page can show fewer rows than the records
        // it received, while the total still counts them.
        if (tpl.empty())
            continue;
        // Time and Text are taken by length because nothing here relies on a terminating zero; a
        // null Text becomes an empty argument string.
        const std::string time(reinterpret_cast<const char*>(record.Time), sizeof record.Time);
        const std::string arguments =
            record.Text != nullptr ? std::string(reinterpret_cast<const char*>(record.Text), record.TextLength) : std::string();
        // Appending at the end keeps the order of the records across segments.
        const int row = m_list.InsertItem(m_list.GetItemCount(), ToWString(FormatLogDate(time)).c_str(), kRowColour);
        m_list.SetItemText(row, 1, ToWString(FormatLogTime(time)).c_str());
        m_list.SetItemText(row, 2, GetLogTypeText(record.Type).c_str());
        m_list.SetItemText(row, 3, FillLogTemplate(tpl, Utf8ToWide(arguments), [](const std::wstring& argument) { return platform::ShownNameText(argument); }).c_str());
        m_list.SetItemText(row, 4, GetLogSourceText(record.Source).c_str());
    }
}

void CDlgNVRLog::UpdatePaging()
{
    const uint32_t pages = PageCount();
    if (pages <= 1) {
        for (CWnd* ctrl : {static_cast<CWnd*>(&m_first), static_cast<CWnd*>(&m_prev), static_cast<CWnd*>(&m_next),
                           static_cast<CWnd*>(&m_last), static_cast<CWnd*>(&m_pageBox)})
            ctrl->EnableWindow(FALSE);
        return;
    }
    // On page 3 of 3 the first two buttons are on and the last two off. The paging handlers call
    // this right after QueryPage, when the count is still that of the last reply; the new reply
    // calls it again with its own total.
    m_first.EnableWindow(m_currentPage != 1);
    m_prev.EnableWindow(m_currentPage != 1);
    m_next.EnableWindow(m_currentPage != pages);
    m_last.EnableWindow(m_currentPage != pages);
    m_pageBox.EnableWindow(TRUE);
}

void CDlgNVRLog::FillPageBox()
{
    Clear(m_pageBox);
    const uint32_t pages = PageCount();
    for (uint32_t i = 1; i <= pages; ++i) {
        wchar_t text[32];
        // The page number stands first because OnPageText reads it back with LeadingNumber, which
        // stops at the slash: "2/7" gives 2. Entry i - 1 holds page i.
        std::swprintf(text, 32, L"%u/%u", i, pages);
        m_pageBox.InsertString(static_cast<int>(i - 1), text);
    }
    if (pages > 0)
        m_pageBox.SetCurSel(static_cast<int>(m_currentPage) - 1);
    m_total.SetText(FormatLangNum(IDS_LOG_COUNTALL, m_totalRecords), 0);
    m_total.Invalidate(TRUE);
}

void CDlgNVRLog::OnPageFirst()
{
    QueryPage(1);
    UpdatePaging();
}

void CDlgNVRLog::OnPagePrev()
{
    if (m_currentPage <= 1)
        return;
    QueryPage(m_currentPage - 1);
    UpdatePaging();
}

void CDlgNVRLog::OnPageNext()
{
    // Also stops on an empty log, where the page is 1 and the count 0: 2 > 0.
    if (m_currentPage + 1 > PageCount())
        return;
    QueryPage(m_currentPage + 1);
    UpdatePaging();
}

void CDlgNVRLog::OnPageLast()
{
    // With no pages the call below would ask for page 0, which QueryPage does not allow.
    if (PageCount() == 0)
        return;
    QueryPage(PageCount());
    UpdatePaging();
}

void CDlgNVRLog::OnPageSelected()
{
    const int selected = m_pageBox.GetCurSel();
    std::wstring text;
    // Goes by the text of the entry, so a picked page passes the same checks as a typed one.
    if (selected >= 0 && m_pageBox.GetLBText(selected, text))
        OnPageText(text);
}

void CDlgNVRLog::OnPageText(const std::wstring& text)
{
    uint32_t page = 0;
    // Page 0 would wrap the start index, and a page past the count can hold nothing.
    if (!LeadingNumber(text, page) || page == 0 || page > PageCount())
        return;
    QueryPage(page);
    UpdatePaging();
}

BOOL CDlgNVRLog::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
        const HWND box = m_pageBox.GetSafeHwnd();
        // In a CBS_DROPDOWN box the focus sits in an inner edit window, so the key message names
        // that child; the parent test ties it back to the box. Enter is used up on the whole page,
        // wherever the focus is.
        if (box != nullptr && (message->hwnd == box || ::GetParent(message->hwnd) == box)) {
            OnPageText(m_pageBox.GetWindowText());
        }
        return TRUE;
    }
    return CDialogChild::PreTranslateMessage(message);
}

void CDlgNVRLog::ShowReserveDays()
{
    m_reserve.SetWindowText(std::to_wstring(m_reserveDays).c_str());
}

void CDlgNVRLog::OnSetReserveDays()
{
    uint32_t days = 0;
    // ES_NUMBER restricts typing but not pasting, so the text is still checked. Empty, 0 and
    // values above 4294967295 end here.
    if (!LeadingNumber(m_reserve.GetWindowText(), days) || days == 0) {
        Balloon(m_reserve, GetLangText(IDS_LOG_INVALIDDAYS));
        return;
    }
    // Compared with the value the NVR last reported, so an unchanged number sends nothing.
    if (days == m_reserveDays) {
        Balloon(m_reserve, GetLangText(IDS_NO_MODIFY));
        return;
    }
    const SetLogReserveDaysRequest request{days};
    m_daysID = Active() != nullptr ? Active()->SendCmd(114, &request, AUTO) : 0;
    if (m_daysID == 0)
        Balloon(m_set, GetLangText(IDS_QUERY_ERROR));
}

void CDlgNVRLog::OnExport()
{
    // Named after the range of the last search, for example nvrlog20240101-20240131.xlsx.
    const std::wstring name = ToWString("nvrlog" + m_startDayText + "-" + m_endDayText + ".xlsx");
    CFileDialog dialog(FALSE, nullptr, name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"Excel Files (*.xlsx)|*.xlsx||", this);
    if (dialog.DoModal() != IDOK)
        return;
    CDlgLogExport popup(nullptr);
    // Passes the values saved by StartQuery and not the controls, so a box changed after the
    // search does not alter what is exported.
    popup.SetQuery(m_startDayText, m_endDayText, m_sourceIDText, m_typeFilter, m_eventFilter, m_sourceFilter,
                   platform::PathBytes(dialog.GetPathName()));
    popup.DoModal();
}
