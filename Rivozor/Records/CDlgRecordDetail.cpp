/*
 * Shows the recorded hours of a camera and lets the user delete a range of them. Choosing a camera
 * in the tree sends command 88; the segments of its reply collect in m_days, a map from day number
 * to a mask of hours, and the last one hands the map to the chart. A selection in the chart comes
 * back as a message, is confirmed and goes out as command 90. When that succeeds, the same range
 * is taken out of m_days without a new query. Both commands share m_transaction, so a newer
 * request makes the page drop replies to an older one.
 */
#include "CDlgRecordDetail.h"

#include "ActivePageShow.h"
#include "CNVRCameraList.h"
#include "CNVRCmdIntra.h"
#include "CRivozorMan.h"
#include "CameraListPageSinks.h"
#include "CameraTreeRefill.h"
#include "CfgErrorText.h"
#include "DecimalPrefix.h"
#include "LangText.h"
#include "RecordingCodecs.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using Page = CDlgRecordDetail;

const DialogItem kItems[] = {
    {Page::kTreeLabel, WC_STATICW, SS_LEFT, {10, 6, 240, 28}},
    {Page::kTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP, {10, 30, 240, 430}},
    {Page::kStateLabel, WC_STATICW, SS_LEFT, {255, 6, 335, 28}},
    {Page::kState, WC_STATICW, SS_LEFT, {340, 6, 870, 28}},
    {Page::kChart, WC_STATICW, SS_NOTIFY, {255, 34, 870, 370}},
    {Page::kPrevious, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {255, 378, 325, 404}, false, L"<<"},
    {Page::kPageBox, WC_EDITW, ES_AUTOHSCROLL | ES_CENTER | WS_TABSTOP, {330, 380, 410, 402}},
    {Page::kNext, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {415, 378, 485, 404}, false, L">>"},
    {Page::kSearchLabel, WC_STATICW, SS_LEFT, {560, 380, 640, 402}},
    {Page::kSearch, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {645, 380, 870, 402}},
    {Page::kNote, WC_STATICW, SS_LEFT, {255, 410, 870, 432}},
};
const DialogTemplateRegistration kRegistration{{Page::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

constexpr int kPageType = 8;
constexpr uint32_t kMaxHours = 24;
constexpr size_t kDayText = 8;
constexpr size_t kTimeText = 14;

// An entry with bit 0 stands for a state of exactly 0; the others are flags that can occur
// together. GetRecordStateText and GetRecordStateColor read the table by different rules.
struct StateBit {
    uint32_t bit;
    const std::wstring* key;
    COLORREF colour;
};
const StateBit kStates[] = {
    {0x00, &IDS_RECORD_WORK, RGB(241, 141, 2)},   {0x08, &IDS_RECORD_FAILCNT, RGB(89, 86, 86)},
    {0x10, &IDS_RECORD_DISCNT, RGB(85, 85, 0)},   {0x20, &IDS_RECORD_NODATA, RGB(0, 160, 233)},
    {0x40, &IDS_RECORD_DISKFULL, RGB(230, 0, 18)}, {0x80, &IDS_RECORD_PLANRD, RGB(88, 181, 48)},
    {0x200, &IDS_RECORD_NORD, RGB(0, 0, 0)},
};

// The icon of a tree item is what tells a camera from a group, so these tests depend on the order
// of the tree's image list.
bool IsCameraImage(int image) { return image >= kImageRecording && image <= 22; }
bool IsGroupImage(int image) { return image == kImageRootGroup || image == kImageGroup; }

// yyyymmddhh followed by the minutes and seconds, in a 14-byte field.
void PutTime(uint8_t (&field)[kTimeText], uint64_t hourCode, const char* minutesSeconds)
{
    // Hour 2024010523 with "5959" gives "20240105235959", which fills the 14 bytes and leaves no
    // room for a terminator. A shorter text is padded with zero bytes, a longer one is cut.
    const std::string text = std::to_string(hourCode) + minutesSeconds;
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
}

std::wstring HourText(uint64_t c)
{
    // Splits yyyymmddhh by division: 2024010523 gives 2024, then 10523 / 10000 = 1, then 523 / 100
    // = 5, and 23 as the hour.
    return FormatLangNum4(IDS_RECORD_DELETE_TIME, static_cast<uint32_t>(c / 1000000), static_cast<uint32_t>((c % 1000000) / 10000),
                          static_cast<uint32_t>((c % 10000) / 100), static_cast<uint32_t>(c % 100));
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgRecordDetail, CDialogChild)
    ON_NOTIFY(TVN_SELCHANGEDW, Page::kTree, &CDlgRecordDetail::OnTreeSelChanged)
    ON_BN_CLICKED(Page::kNext, &CDlgRecordDetail::OnNextPage)
    ON_BN_CLICKED(Page::kPrevious, &CDlgRecordDetail::OnPreviousPage)
    ON_EN_SETFOCUS(Page::kPageBox, &CDlgRecordDetail::OnEditFocus)
    ON_EN_SETFOCUS(Page::kSearch, &CDlgRecordDetail::OnEditFocus)
    ON_MESSAGE(CRecordDetailCtrl::kSelectionMessage, &CDlgRecordDetail::OnChartSelection)
END_MESSAGE_MAP()

CDlgRecordDetail::CDlgRecordDetail(CWnd* parent) : CDialogChild(IDD, parent)
{
    AdviseCameraListPage(this);
}

CDlgRecordDetail::~CDlgRecordDetail()
{
    // Pairs with the call in the constructor, so no notification goes to a destroyed page.
    UnadviseCameraListPage(this);
}

void CDlgRecordDetail::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kTreeLabel, m_treeLabel);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kSearchLabel, m_searchLabel);
    DDX_Control(dx, kSearch, m_search);
    DDX_Control(dx, kNote, m_note);
    DDX_Control(dx, kChart, m_chart);
    DDX_Control(dx, kPrevious, m_previous);
    DDX_Control(dx, kPageBox, m_pageBox);
    DDX_Control(dx, kNext, m_next);
    DDX_Control(dx, kStateLabel, m_stateLabel);
    DDX_Control(dx, kState, m_state);
}

BOOL CDlgRecordDetail::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    for (CTsStaticText* text : {&m_treeLabel, &m_searchLabel, &m_note, &m_state, &m_stateLabel})
        SkinStatic(text);
    SkinEditEx(&m_search, RGB(164, 168, 179));
    SkinEditEx(&m_pageBox, RGB(164, 168, 179));
    SkinButton(&m_previous, 4, 1);
    SkinButton(&m_next, 4, 1);
    m_previous.SetText(L"<<");
    m_next.SetText(L">>");
    SkinGenericCtrl(&m_tree);
    SkinGenericCtrl(&m_chart);
    EnablePaging(false);
    // EnablePaging leaves the previous button alone, so it has to be switched separately wherever
    // the chart starts again at its beginning.
    m_previous.EnableWindow(FALSE);
    m_note.SetTextColor(RGB(0, 0, 255));
    ApplyCtrlFont(&m_note, 20);
    CRivozorMan::Instance().AttachTreeSmallImages(&m_tree);
    return TRUE;
}

void CDlgRecordDetail::EnablePaging(bool enable)
{
    for (CWnd* control : {static_cast<CWnd*>(&m_search), static_cast<CWnd*>(&m_pageBox), static_cast<CWnd*>(&m_next)})
        control->EnableWindow(enable ? TRUE : FALSE);
}

void CDlgRecordDetail::OnSetActive()
{
    if (!ShowIfActivePage(this, kPageType))
        return;
    CNVRCameraList::Instance().FillCamTree(&m_tree, kTreeRecordStatus);
}

void CDlgRecordDetail::OnUpdateCameraList(uint32_t flags)
{
    RefillShownCameraTree(this, &m_tree, flags, kTreeRecordStatus);
}

void CDlgRecordDetail::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr)
        return;
    int image = 0;
    int selected = 0;
    m_tree.GetItemImage(item, image, selected);
    const auto data = static_cast<uint32_t>(m_tree.GetItemData(item));
    // A notification for the item already shown is dropped; otherwise it would empty the chart and
    // send another 88 for the same camera.
    if (data == m_currentItem)
        return;
    m_currentItem = data;
    if (IsGroupImage(image))
        OnGroupSelected();
    else if (IsCameraImage(image))
        OnCameraSelected(data);
}

void CDlgRecordDetail::OnGroupSelected()
{
    EnablePaging(false);
    m_previous.EnableWindow(FALSE);
    m_days.clear();
    // An empty map leaves nothing to delete, since ComputeDeleteRange refuses a day that is not in
    // m_days.
    m_chart.SetData(m_days, true);
    ShowRecordState(0);
}

void CDlgRecordDetail::OnCameraSelected(uint32_t cameraID)
{
    if (cameraID == 0)
        return;
    m_previous.EnableWindow(FALSE);
    ShowRecordState(cameraID);
    // The previous camera's hours go at once: they must never pass for this camera's.
    m_days.clear();
    m_chart.SetData(m_days, true);
    EnablePaging(false);
    // Comes after SetData, because the text is built from the page numbers the chart holds then.
    UpdatePageText();
    const RecordDetailRequest request{cameraID};
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    // Storing the new transaction also retires the request of the camera chosen before: its late
    // reply no longer matches, so its days cannot appear under this camera.
    m_transaction = nvr != nullptr ? nvr->SendCmd(88, &request, AUTO) : 0;
    if (m_transaction == 0)
        ShowCtrlBalloon(&m_tree, GetLangText(IDS_QUERY_ERROR), true, 0);
}

// Joins the texts of the flags that are set, with a space before each. State 0x18 holds 0x08 and
// 0x10 and gives two texts; state 0 matches just the first entry.
std::wstring CDlgRecordDetail::GetRecordStateText(uint32_t state)
{
    std::wstring text;
    for (const StateBit& s : kStates)
        if (s.bit == 0 ? state == 0 : (state & s.bit) != 0)
            text += L" " + GetLangText(*s.key);
    return text;
}

// Needs an exact match, unlike the text: a combination such as 0x18 equals no entry and falls
// through to black.
COLORREF CDlgRecordDetail::GetRecordStateColor(uint32_t state)
{
    for (const StateBit& s : kStates)
        if (state == s.bit)
            return s.colour;
    return RGB(0, 0, 0);
}

void CDlgRecordDetail::ShowRecordState(uint32_t cameraID)
{
    if (cameraID != 0) {
        const CameraStatus* status = CNVRCameraList::Instance().GetCameraStatus(cameraID);
        if (status == nullptr)
            return;
        m_state.SetTextColor(GetRecordStateColor(status->RecordState));
        m_state.SetText(GetRecordStateText(status->RecordState), 0);
    } else {
        m_state.SetTextColor(RGB(0, 0, 0));
        m_state.SetText(GetLangText(IDS_NONE), 0);
    }
    Invalidate();
}

std::optional<uint32_t> CDlgRecordDetail::ParseDayText(std::string_view text)
{
    // At most 8 characters are read, so the number stays below 100000000 and fits in 32 bits. The
    // result is empty when the helper finds no number.
    return ReadDecimalPrefix<char>(text.substr(0, std::min(text.size(), kDayText)));
}

void CDlgRecordDetail::OnCommandReply()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    // A transaction of 0 means nothing is pending, so it must not be compared with the reply's
    // number.
    if (!IsValidWindow(this) || m_transaction == 0 || hub.ActiveNVR == nullptr || reply.Connection != hub.ActiveNVR ||
        reply.TransactionID != m_transaction)
        return;
    // An answer has the number of its request plus one; a request other than 88 or 90 gives 0 and
    // is left alone.
    const uint16_t expected = reply.RequestCommandID == 88 ? 89 : reply.RequestCommandID == 90 ? 91 : 0;
    if (expected == 0)
        return;
    // A list over several segments is one answer: the page waits for its last segment.
    if (reply.ReplyCommandID != expected || reply.Reply == nullptr || reply.SegmentIndex >= reply.SegmentTotal)
        m_transaction = 0;
    if (reply.ReplyCommandID != expected) {
        ShowCtrlBalloon(&m_tree, GetLangText(IDS_NO_RESPOND), true, 0);
        return;
    }
    if (reply.Reply == nullptr) {
        ShowCtrlBalloon(&m_tree, GetLangText(IDS_RESPOND_FORMAT_ERROR), true, 0);
        return;
    }
    // Read before the reply's own type is chosen, so the replies to both commands must begin with
    // this result field.
    const uint32_t result = *static_cast<const uint32_t*>(reply.Reply);
    if (result != 0) {
        // An error ends the exchange even before the last segment, so the segments that follow no
        // longer match and are ignored.
        m_transaction = 0;
        ShowCtrlBalloon(&m_chart, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)), true, 0);
        return;
    }
    if (expected == 89)
        ShowDays(reply);
    else
        ApplyLocalDelete();
}

void CDlgRecordDetail::ShowDays(const NVRLastReply& reply)
{
    // The first segment starts the map afresh and later ones add to it.
    if (reply.SegmentIndex <= 1)
        m_days.clear();
    const auto* detail = static_cast<const RecordDetailReply*>(reply.Reply);
    for (uint32_t i = 0; i < detail->Count && detail->Entries != nullptr; ++i) {
        const NVRRecordDetail& entry = detail->Entries[i];
        // Day is a field of 8 characters read by length, not up to a terminator. An entry whose
        // day cannot be read is left out.
        const auto day = ParseDayText(std::string_view(reinterpret_cast<const char*>(entry.Day), kDayText));
        if (day)
            m_days.emplace(*day, entry.HourMask);  // a repeated day keeps its first mask
    }
    // The chart is drawn once, from the complete list, so a partly received answer is not shown.
    if (reply.SegmentIndex < reply.SegmentTotal)
        return;
    m_chart.SetData(m_days, true);
    EnablePaging(m_chart.GetPageCount() > 1);
    UpdatePageText();
}

// Turns a chart selection into the first and last hour, both included, as yyyymmddhh. A start
// below 24 is an hour and count is in hours; a start of 24 means whole days and count is in days.
// Either way count must be 1 to 24 and the day must be in m_days, or the result is false and first
// and last stay untouched.
bool CDlgRecordDetail::ComputeDeleteRange(uint32_t day, int start, int count, uint64_t& first, uint64_t& last) const
{
    if (count < 1 || count > static_cast<int>(kMaxHours) || start < 0 || start > static_cast<int>(kMaxHours))
        return false;
    const auto found = m_days.find(day);
    if (found == m_days.end())
        return false;
    if (start == static_cast<int>(kMaxHours)) {
        // Counts entries of the map, not calendar days, and stops at the last one. With the 5th,
        // 6th and 9th of January 2024 present, three days from the 5th give 2024010500 to
        // 2024010923.
        const auto left = std::distance(found, m_days.end());
        const auto lastDay = std::next(found, std::min<std::ptrdiff_t>(count, left) - 1);
        first = static_cast<uint64_t>(day) * 100;
        last = static_cast<uint64_t>(lastDay->first) * 100 + 23;
        return true;
    }
    // Hours must stay within one day: start 22 with count 3 makes 25 and is refused.
    if (start + count > static_cast<int>(kMaxHours))
        return false;
    first = static_cast<uint64_t>(day) * 100 + static_cast<uint64_t>(start);
    // Both ends count, hence the minus 1: start 5 and count 3 on 20240105 give 2024010505 to
    // 2024010507.
    last = first + static_cast<uint64_t>(count) - 1;
    return true;
}

LRESULT CDlgRecordDetail::OnChartSelection(WPARAM wparam, LPARAM lparam)
{
    const auto day = static_cast<uint32_t>(wparam);
    // The chart packs two 16-bit numbers into lparam: 0x00030005 is start 5 and count 3.
    const int start = static_cast<int>(lparam & 0xFFFF);
    const int count = static_cast<int>((static_cast<uint64_t>(lparam) >> 16) & 0xFFFF);
    uint64_t first = 0;
    uint64_t last = 0;
    if (!ComputeDeleteRange(day, start, count, first, last))
        return 0;
    const std::wstring question = FormatLangText2(IDS_RECORD_DELETE_CMF, HourText(first), HourText(last));
    if (ShowMessageTitled(question, GetLangText(IDS_RECORD_DELETE), 1) != IDOK) {
        // A count of 0 tells ApplyLocalDelete that there is nothing to take out.
        m_lastDelete.count = 0;
        return 0;
    }
    SendDeleteRecord(first, last);
    m_lastDelete = {day, start, count};
    return 0;
}

void CDlgRecordDetail::SendDeleteRecord(uint64_t first, uint64_t last)
{
    // The current tree item is the camera ID of the request, and 0 names no camera.
    if (m_currentItem == 0)
        return;
    DeleteRecordRequest request{m_currentItem, {}, {}};
    // The range covers its last hour to the final second: hours 5 to 7 become 05:00:00 to
    // 07:59:59.
    PutTime(request.Start, first, "0000");
    PutTime(request.End, last, "5959");
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ActiveNVR;
    m_transaction = nvr != nullptr ? nvr->SendCmd(90, &request, AUTO) : 0;
    if (m_transaction == 0)
        ShowCtrlBalloon(&m_chart, GetLangText(IDS_QUERY_ERROR), true, 0);
}

void CDlgRecordDetail::ApplyLocalDelete()
{
    if (m_lastDelete.count == 0)
        return;
    const auto found = m_days.find(m_lastDelete.day);
    if (found != m_days.end()) {
        if (m_lastDelete.start == static_cast<int>(kMaxHours)) {
            // Whole days: never past the last day present.
            auto end = found;
            // Steps over map entries just as ComputeDeleteRange counts them, so the days erased
            // here are the ones covered by the range sent.
            for (int i = 0; i < m_lastDelete.count && end != m_days.end(); ++i)
                ++end;
            m_days.erase(found, end);
        } else {
            // Bit n of the mask is hour n: start 5 and count 3 clear bits 5, 6 and 7. The limit of
            // 32 keeps the shift within the width of the mask. The day stays in the map even when
            // its mask becomes 0.
            for (int hour = m_lastDelete.start; hour < m_lastDelete.start + m_lastDelete.count && hour < 32; ++hour)
                found->second &= ~(1u << hour);
        }
    }
    m_chart.SetData(m_days, false);
    // Erased days can change the number of pages, so the text is read from the chart again.
    UpdatePageText();
}

void CDlgRecordDetail::OnNextPage()
{
    m_previous.EnableWindow(TRUE);
    m_chart.NextPage();
    UpdatePageText();
    // The chart counts pages from 1, so the last page equals the page count. The button goes off
    // there and OnPreviousPage turns it on again.
    if (m_chart.m_nCurPage == m_chart.GetPageCount())
        m_next.EnableWindow(FALSE);
}

void CDlgRecordDetail::OnPreviousPage()
{
    m_next.EnableWindow(TRUE);
    m_chart.PrevPage();
    UpdatePageText();
    if (m_chart.m_nCurPage == 1)
        m_previous.EnableWindow(FALSE);
}

void CDlgRecordDetail::UpdatePageText()
{
    m_pageBox.SetWindowText((std::to_wstring(m_chart.m_nCurPage) + L"/" + std::to_wstring(m_chart.GetPageCount())).c_str());
}

int CDlgRecordDetail::ParsePageBox() const
{
    const std::wstring text = m_pageBox.GetWindowText();
    // Takes the part before the slash: "3/12" gives 3. Without a slash, find returns npos and the
    // whole text is used. An unreadable number, or one too large for an int, becomes 0.
    const auto page = ReadDecimalPrefix<wchar_t>(std::wstring_view(text).substr(0, text.find(L'/')));
    return page && *page <= INT32_MAX ? static_cast<int>(*page) : 0;
}

void CDlgRecordDetail::OnEditFocus()
{
    // Both edit boxes share this handler, so the focus tells which one was entered. Selecting its
    // whole text lets typing replace it.
    CWnd* focus = GetFocus();
    if (focus == &m_pageBox || focus == &m_search)
        static_cast<CEdit*>(focus)->SetSel(0, -1);
}

BOOL CDlgRecordDetail::PreTranslateMessage(MSG* message)
{
    // Enter goes to a day from the search box and to a page from the page box. It is used up in
    // both cases and elsewhere on the page, so it does not reach the base class.
    if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
        if (message->hwnd == m_search.GetSafeHwnd()) {
            m_chart.GoToDay(m_search.GetWindowText());
            UpdatePageText();
        } else if (message->hwnd == m_pageBox.GetSafeHwnd()) {
            m_chart.SetPage(ParsePageBox());
            // Writes back the page the chart is on now, in place of what was typed.
            UpdatePageText();
        }
        return TRUE;
    }
    return CDialogChild::PreTranslateMessage(message);
}
