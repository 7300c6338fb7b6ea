/*
 * Shows the clocks of the NVR and the computer and edits the NVR's time server and time zone.
 * Requests go out through the active endpoint, and the transaction id of each kind is kept in a
 * member, where 0 means that nothing is awaited. OnCommandReply accepts a reply whose id matches
 * one of them, stores its content and updates the controls. The zone and server last read from the
 * NVR are the baseline against which OnApply decides whether there is anything to send. Refresh
 * starts the clock timers and the reads, and hiding the page stops the timers.
 */
#include "CDlgNVRNTPSet.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "NetworkCodecs.h"
#include "TLib/CodePages.h"
#include "TLib/RivozorSettings.h"
#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <cstdio>
#include <ctime>
#include <limits>

namespace {

enum : int {
    kOffset = 1418,
    kZone = 1414,
    kTree = 1411,
    kSearchLabel = 1314,
    kSearch = 1412,
    kPcTimeLabel = 1371,
    kPcTime = 1365,
    kZoneLabel = 1367,
    kServerLabel = 1369,
    kNvrTimeLabel = 1362,
    kNvrTime = 1363,
    kServer = 1370,
    kUnused = 1364,
    kSetTime = 1366,
    kApply = 1134,
};

const DialogItem kItems[] = {
    {kNvrTimeLabel, WC_STATICW, SS_LEFT, {20, 10, 160, 32}},
    {kNvrTime, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {170, 10, 370, 32}},
    {kPcTimeLabel, WC_STATICW, SS_LEFT, {20, 40, 160, 62}},
    {kPcTime, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {170, 40, 370, 62}},
    {kSetTime, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {390, 38, 470, 64}},
    {kUnused, WC_BUTTONW, BS_PUSHBUTTON, {480, 38, 560, 64}, true},
    {kServerLabel, WC_STATICW, SS_LEFT, {20, 74, 160, 96}},
    {kServer, WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP, {170, 74, 470, 260}},
    {kZoneLabel, WC_STATICW, SS_LEFT, {20, 106, 160, 128}},
    {kZone, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {170, 106, 620, 128}},
    {kOffset, WC_STATICW, SS_LEFT, {630, 106, 820, 128}},
    {kSearchLabel, WC_STATICW, SS_LEFT, {20, 138, 160, 160}},
    {kSearch, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {170, 138, 470, 160}},
    {kTree, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_FULLROWSELECT | WS_TABSTOP,
     {170, 168, 620, 346}},
    {kApply, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {740, 320, 820, 346}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRNTPSet::IDD, WS_CHILD, 0, {840, 370}, L"", kItems}};

constexpr UINT_PTR kNvrClockTimer = 1;
constexpr UINT_PTR kPcClockTimer = 2;
constexpr UINT kSecond = 1000;
constexpr COLORREF kBorder = 0xB3A8A4;

// Describes one row of the server box. A null region adds no region name and a number of 0 adds no
// suffix; other numbers tell apart servers that share a region.
struct BuiltIn {
    const char* setting;
    const char* fallback;  // the shipped file's server, for a site's file without the setting
    const std::wstring* region;
    int number;
};
// A row's index here is also its index in m_builtIn and the item data in the server box, so the
// three must stay in step.
const BuiltIn kBuiltIn[8] = {
    {"NTPServer1", "216.239.35.0", &IDS_ST_NTPTIME, 0},       {"NTPServer2", "203.107.6.88", &IDS_ST_NTPCHINA, 1},
    {"NTPServer3", "119.28.183.184", &IDS_ST_NTPCHINA, 2},    {"NTPServer4", "129.6.15.28", &IDS_ST_NTPUSA, 0},
    {"NTPServer5", "192.53.103.108", &IDS_ST_NTPEUROPE, 0},   {"NTPServer6", "133.243.238.164", &IDS_ST_NTPJAPAN, 0},
    {"NTPServer7", "162.159.200.123", &IDS_ST_NTPAUSTRALIA, 0}, {"NTPServer8", "time.cloudflare.com", nullptr, 0},
};

std::wstring ClockText(const std::tm& t)
{
    // The tm fields count years from 1900 and months from 0: tm_year 100 with tm_mon 0 is printed
    // as 2000-01.
    wchar_t text[40];
    std::swprintf(text, std::size(text), L"%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string Bytes(const uint8_t* text, uint8_t length)
{
    // The length comes with the text, so no closing NUL is needed; a null pointer gives an empty
    // string.
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), length);
}

}  // namespace

// Takes the offset in minutes: 330 gives (GMT+05:30), -210 gives (GMT-03:30) and 0 gives plain
// (GMT).
std::wstring FormatGmtOffset(int minutes)
{
    wchar_t offset[16] = L"";
    if (minutes != 0) {
        // The sign is split off first because division keeps it: -210 % 60 is -30, which would
        // print a second minus in the minutes.
        const int magnitude = minutes < 0 ? -minutes : minutes;
        std::swprintf(offset, std::size(offset), L"%lc%02d:%02d", minutes > 0 ? L'+' : L'-', magnitude / 60, magnitude % 60);
    }
    return std::wstring(L"(GMT") + offset + L")";
}

BEGIN_MESSAGE_MAP(CDlgNVRNTPSet, CDialogChild)
    ON_BN_CLICKED(kSetTime, &CDlgNVRNTPSet::OnSetTime)
    ON_BN_CLICKED(kApply, &CDlgNVRNTPSet::OnApply)
    ON_EN_SETFOCUS(kSearch, &CDlgNVRNTPSet::OnSearchFocus)
    ON_EN_CHANGE(kSearch, &CDlgNVRNTPSet::OnSearchChange)
    ON_WM_TIMER()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

std::array<std::string, 8> CDlgNVRNTPSet::BuiltInServers()
{
    std::array<std::string, 8> servers;
    // A setting from the configuration wins; the table's fallback is passed along for when there
    // is none.
    for (size_t i = 0; i < servers.size(); ++i)
        servers[i] = ReadRivozorSetting(kBuiltIn[i].setting, kBuiltIn[i].fallback);
    return servers;
}

CDlgNVRNTPSet::CDlgNVRNTPSet(CWnd* parent) : CDialogChild(IDD, parent)
{
    CNVRCommand::Instance().Advise<CNVRCommandSink>(this);
}

CDlgNVRNTPSet::~CDlgNVRNTPSet() { CNVRCommand::Instance().Unadvise<CNVRCommandSink>(this); }

void CDlgNVRNTPSet::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kOffset, m_offset);
    DDX_Control(dx, kZone, m_zone);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kSearchLabel, m_searchLabel);
    DDX_Control(dx, kSearch, m_search);
    DDX_Control(dx, kPcTimeLabel, m_pcTimeLabel);
    DDX_Control(dx, kPcTime, m_pcTime);
    DDX_Control(dx, kZoneLabel, m_zoneLabel);
    DDX_Control(dx, kServerLabel, m_serverLabel);
    DDX_Control(dx, kNvrTimeLabel, m_nvrTimeLabel);
    DDX_Control(dx, kNvrTime, m_nvrTime);
    DDX_Control(dx, kServer, m_serverBox);
    DDX_Control(dx, kUnused, m_unused);
    DDX_Control(dx, kSetTime, m_setTime);
    DDX_Control(dx, kApply, m_apply);
}

BOOL CDlgNVRNTPSet::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    for (CTsButtonST* button : {&m_unused, &m_setTime, &m_apply})
        SkinButton(button, 4, 1);
    for (CTsStaticText* label : {&m_nvrTimeLabel, &m_zoneLabel, &m_serverLabel, &m_pcTimeLabel, &m_searchLabel, &m_offset})
        SkinStatic(label);
    SkinComboBox(&m_serverBox, 4, 1);
    SkinGenericCtrl(&m_tree);
    for (CTsEditBase* edit : {&m_nvrTime, &m_pcTime, &m_search, &m_zone})
        SkinEditEx(edit, kBorder);
    AddCtrlTip(&m_search, GetLangText(IDS_ZONE_SEARCH_TIPS));
    // Kept as bare addresses beside the decorated rows. A row reads as the address, the region's
    // name and, for a number such as 2, the ending -2; this text must not reach the NVR, so
    // OnApply goes back to m_builtIn.
    m_builtIn = BuiltInServers();
    for (size_t i = 0; i < m_builtIn.size(); ++i) {
        std::wstring text = ToWString(m_builtIn[i]);
        if (kBuiltIn[i].region != nullptr)
            text += GetLangText(*kBuiltIn[i].region);
        if (kBuiltIn[i].number != 0)
            text += L"-" + std::to_wstring(kBuiltIn[i].number);
        const int index = m_serverBox.AddStringW(text);
        // The table index travels with the row, so later lookups do not depend on the row's
        // position in the box.
        m_serverBox.SetItemData(index, static_cast<DWORD>(i));
    }
    // Nothing is selected until the NVR's own server is known; ShowTimeServer then picks the row
    // or writes the text.
    m_serverBox.SetCurSel(-1);
    m_zones.SetLanguage("");
    FillZoneTree(m_zones.GetZoneTree());
    return TRUE;
}

// Builds three levels: region, country, city. A city row stores the address of its record inside
// `tree`, not a copy, so the tree passed in must stay alive and unchanged as long as the rows
// exist. Region and country rows store 0, by which OnApply sees that no zone was chosen.
void CDlgNVRNTPSet::FillZoneTree(const TimeZoneTree& tree)
{
    m_tree.DeleteAllItems();
    for (const auto& [region, countries] : tree) {
        const HTREEITEM regionItem = m_tree.InsertItem(ToWString(m_zones.Translate(region)).c_str());
        m_tree.SetItemData(regionItem, 0);
        for (const auto& [country, cities] : countries) {
            const HTREEITEM countryItem = m_tree.InsertItem(ToWString(m_zones.Translate(country)).c_str(), regionItem);
            m_tree.SetItemData(countryItem, 0);
            for (const auto& [city, record] : cities) {
                // The zone's comment follows the city after a dash, or is left out when empty.
                std::string text = m_zones.Translate(city);
                if (!record.comment.empty())
                    text += " - " + m_zones.Translate(record.comment);
                const HTREEITEM cityItem = m_tree.InsertItem(ToWString(text).c_str(), countryItem);
                m_tree.SetItemData(cityItem, reinterpret_cast<DWORD_PTR>(&record));
            }
        }
    }
}

void CDlgNVRNTPSet::ShowPcTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Local time, unlike the NVR's clock, which ShowNVRTime prints as UTC. If the conversion fails
    // the old text stays.
    if (localtime_r(&now, &local) != nullptr)
        m_pcTime.SetWindowText(ClockText(local).c_str());
}

// Sends command 102 and remembers its id. Each call replaces the id of the query before, so a
// reply that comes after the next query has gone out is no longer recognised. An id of 0 stands
// for no endpoint or a failed send, and is reported at the clock field.
uint16_t CDlgNVRNTPSet::SendTimeQuery()
{
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    const GetTimeRequest empty;
    m_timeId = endpoint != nullptr ? endpoint->SendCmd(102, &empty, AUTO) : 0;
    if (m_timeId == 0)
        TellRead(&m_nvrTime, GetLangText(IDS_QUERY_ERROR));
    return m_timeId;
}

// Shows both clocks at once instead of after the first second, then lets the timers repeat them.
// The server and zone are asked for once, by command 94, and not by a timer, so edits in progress
// are not overwritten every second.
void CDlgNVRNTPSet::Refresh()
{
    ShowPcTime();
    SetTimer(kPcClockTimer, kSecond);
    SendTimeQuery();
    SetTimer(kNvrClockTimer, kSecond);
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    const GetTimeSrvRequest empty;
    m_serverId = endpoint != nullptr ? endpoint->SendCmd(94, &empty, AUTO) : 0;
    if (m_serverId == 0)
        TellRead(&m_zone, GetLangText(IDS_QUERY_ERROR));
}

void CDlgNVRNTPSet::OnTimer(UINT_PTR id)
{
    if (id == kNvrClockTimer)
        SendTimeQuery();
    else if (id == kPcClockTimer)
        ShowPcTime();
    CDialogChild::OnTimer(id);
}

void CDlgNVRNTPSet::OnShowWindow(BOOL show, UINT status)
{
    CDialogChild::OnShowWindow(show, status);
    // Hiding stops both timers and with them the queries to the NVR. Showing the page does not
    // restart them; that takes a call of Refresh.
    if (!show) {
        KillTimer(kNvrClockTimer);
        KillTimer(kPcClockTimer);
    }
}

void CDlgNVRNTPSet::OnSetTime()
{
    // The NVR's clock counts unsigned 32-bit seconds: a computer clock it cannot hold is not
    // sent at all (the all-ones value would set the NVR to the year 2106).
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The time is broken down and put together again as UTC, so no local zone enters the value; a
    // failed conversion ends as -1 and is refused below.
    const bool broken = gmtime_r(&now, &utc) != nullptr;
    const std::time_t back = broken ? timegm(&utc) : static_cast<std::time_t>(-1);
    // The sign is tested before the cast to unsigned, which would turn a negative time into a huge
    // one. The largest value that passes is 4294967295.
    if (!broken || back < 0 || static_cast<uint64_t>(back) > std::numeric_limits<uint32_t>::max()) {
        ShowBalloon(&m_nvrTime, GetLangText(IDS_QUERY_ERROR));
        return;
    }
    timespec precise{};
    clock_gettime(CLOCK_REALTIME, &precise);
    // The fraction is cut to whole milliseconds and sent in microseconds: 123456789 ns becomes 123
    // ms and goes out as 123000.
    const SetTimeRequest request{static_cast<uint32_t>(back), static_cast<uint32_t>(precise.tv_nsec / 1000000) * 1000};
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    m_setTimeId = endpoint != nullptr ? endpoint->SendCmd(100, &request, AUTO) : 0;
    if (m_setTimeId == 0)
        ShowBalloon(&m_nvrTime, GetLangText(IDS_QUERY_ERROR));
}

// Sends zone and server together in command 74, whichever of the two was changed; the unchanged
// one is sent again as it was read or as the box shows it.
void CDlgNVRNTPSet::OnApply()
{
    // With no city row chosen the zone stays the NVR's own: a change of the server alone
    // must not clear it.
    std::string zone = m_zoneName;
    const HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected != nullptr) {
        const auto* record = reinterpret_cast<const TimeZoneRecord*>(m_tree.GetItemData(selected));
        // A region or country row carries a null record and leaves the zone as it is.
        if (record != nullptr)
            zone = record->zone;
    }
    std::string server;
    const int chosen = m_serverBox.GetCurSel();
    if (chosen >= 0) {
        // A chosen row yields the bare address from m_builtIn, not the row's text with its region;
        // the remainder keeps the index inside the array.
        server = m_builtIn[m_serverBox.GetItemData(chosen) % m_builtIn.size()];
    } else {
        server = ToString(m_serverBox.GetWindowText());
        // Text without a selected row may still be a row's decorated text, so a built-in address
        // found inside it replaces the whole. Empty entries are skipped because an empty string is
        // found in any text.
        for (const std::string& builtIn : m_builtIn)
            if (!builtIn.empty() && server.find(builtIn) != std::string::npos) {
                server = builtIn;
                break;
            }
    }
    // Compared with what the NVR last reported, not with what was last sent.
    if (zone == m_zoneName && server == m_server) {
        ShowBalloon(&m_apply, GetLangText(IDS_NO_MODIFY));
        return;
    }
    // The NVR holds at most 100 bytes of each text; the request's one-byte lengths could
    // not even say more than 255.
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    // Set to 0 first, so that a missing endpoint, a text that is too long and a failed send all
    // end in the same message. The member is shared with the read of command 94, whose outstanding
    // reply is dropped from here on.
    m_serverId = 0;
    if (endpoint != nullptr && server.size() <= kTimeTextMax && zone.size() <= kTimeTextMax) {
        // The request points into `server` and `zone`, which must live until SendCmd returns. The
        // size check above makes the casts to one byte lossless.
        const SetTimeSrvRequest request{static_cast<uint8_t>(server.size()),
                                        reinterpret_cast<const uint8_t*>(server.data()),
                                        static_cast<uint8_t>(zone.size()), reinterpret_cast<const uint8_t*>(zone.data())};
        m_serverId = endpoint->SendCmd(74, &request, AUTO);
    }
    if (m_serverId == 0)
        ShowBalloon(&m_nvrTime, GetLangText(IDS_QUERY_ERROR));
}

void CDlgNVRNTPSet::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply reply = hub.LastReply;
    // Replies from another connection are passed over. A transaction id of 0 is refused because
    // idle members hold 0 and would match it.
    if (reply.Connection == nullptr || reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) ||
        reply.TransactionID == 0)
        return;
    bool mine = false;
    // The matching member is cleared at once, so the same reply is not taken twice. This must come
    // before the switch, where the branch for 74 stores a new id in m_serverId.
    for (uint16_t* id : {&m_timeId, &m_serverId, &m_setTimeId})
        if (*id == reply.TransactionID) {
            *id = 0;
            mine = true;
        }
    if (!mine)
        return;
    const uint16_t request = reply.RequestCommandID;
    const bool read = request == 102 || request == 94;
    const auto tell = [this, read](CWnd* ctrl, const std::wstring& text) { ShowCtrlBalloon(ctrl, text, !read, 0); };
    // Each valid reply has the number of its request plus one: 102 is answered by 103, 74 by 75.
    // Any other pairing is shown as no response.
    const bool answers = (request == 102 && reply.ReplyCommandID == 103) || (request == 100 && reply.ReplyCommandID == 101) ||
                         (request == 94 && reply.ReplyCommandID == 95) || (request == 74 && reply.ReplyCommandID == 75);
    if (!answers) {
        tell(&m_apply, GetLangText(IDS_NO_RESPOND));
        return;
    }
    // Tested before the result is read through the pointer.
    if (reply.Reply == nullptr) {
        tell(&m_apply, GetLangText(IDS_RESPOND_FORMAT_ERROR));
        return;
    }
    // All four replies are read as starting with a 32-bit result, 0 meaning success; the branches
    // cast to the full type after checking it.
    const uint32_t result = *static_cast<const uint32_t*>(reply.Reply);
    switch (request) {
    case 102:
        if (result != 0) {
            TellRead(&m_nvrTime, GetLangText(IDS_RESPOND_RESULT_ERROR));
            break;
        }
        m_nvrSeconds = static_cast<const NVRClock*>(reply.Reply)->Seconds;
        m_secondValue = static_cast<const NVRClock*>(reply.Reply)->Microseconds;
        ShowNVRTime();
        break;
    case 94: {
        if (result != 0) {
            TellRead(&m_zone, GetLangText(IDS_RESPOND_RESULT_ERROR));
            break;
        }
        const auto* server = static_cast<const NVRTimeServer*>(reply.Reply);
        // Copied into strings of the page, so they remain after the reply is gone, and become the
        // baseline for OnApply.
        m_zoneName = Bytes(server->Zone, server->ZoneLength);
        m_server = Bytes(server->Server, server->ServerLength);
        m_zoneOffset = server->Offset;
        ShowTimeServer();
        break;
    }
    case 100:
        if (result == 0)
            ShowBalloon(&m_setTime, GetLangText(IDS_APPLY_SUCCESS));
        else
            ShowBalloon(&m_setTime, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)));
        break;
    case 74:
        if (result != 0) {
            ShowBalloon(&m_apply, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)));
            break;
        }
        // Reads the settings back after a successful change, so that the fields and OnApply's
        // baseline take the values the NVR now reports. Until that reply arrives the baseline is
        // still the old one.
        if (CNVRCmdIntra* endpoint = hub.ActiveNVR; endpoint != nullptr) {
            const GetTimeSrvRequest empty;
            m_serverId = endpoint->SendCmd(94, &empty, AUTO);
        }
        ShowBalloon(&m_apply, GetLangText(IDS_APPLY_SUCCESS));
        break;
    default: break;
    }
}

// Prints the seconds as they came; m_zoneOffset is not added.
void CDlgNVRNTPSet::ShowNVRTime()
{
    // Broken down as UTC in 64 bits: times from 2038 on show like any other.
    const std::time_t seconds = static_cast<std::time_t>(m_nvrSeconds);
    std::tm utc{};
    if (gmtime_r(&seconds, &utc) != nullptr)
        m_nvrTime.SetWindowText(ClockText(utc).c_str());
}

void CDlgNVRNTPSet::ShowTimeServer()
{
    // With an empty zone the field keeps its earlier text, while the offset below is still
    // updated.
    if (!m_zoneName.empty()) {
        // A zone the table knows is shown by the table's names; any other by the NVR's own text,
        // which the rule for outside names draws.
        const std::string known = m_zones.GetZoneDisplayName(m_zoneName);
        // A display name equal to the zone's own name is taken to mean that the table does not
        // know it.
        const std::wstring shown = known != m_zoneName ? ToWString(known)
                                                       : platform::ShownNameText(platform::DecodeCodePage(CP_ACP, m_zoneName));
        m_zone.SetWindowText(shown.c_str());
    }
    m_offset.SetText(FormatGmtOffset(m_zoneOffset), 0);
    Invalidate(TRUE);
    // The search compares bare addresses through the item data, since the rows' texts also hold
    // the region. A server that is not built in is written into the edit part of the box as it is.
    for (int i = 0; i < m_serverBox.GetCount(); ++i)
        if (m_builtIn[m_serverBox.GetItemData(i) % m_builtIn.size()] == m_server) {
            m_serverBox.SetCurSel(i);
            return;
        }
    m_serverBox.SetWindowText(ToWString(m_server).c_str());
}

BOOL CDlgNVRNTPSet::PreTranslateMessage(MSG* message)
{
    // Return is swallowed on the whole page, so it cannot act as the dialog's default button. With
    // the focus in the search field it runs the search, whose matches replace the tree; typing
    // alone does not search.
    if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
        if (CWnd* focus = CWnd::GetFocus(); focus != nullptr && focus->GetSafeHwnd() == m_search.GetSafeHwnd())
            FillZoneTree(m_zones.Search(ToString(m_search.GetWindowText())));
        return TRUE;
    }
    return CDialogChild::PreTranslateMessage(message);
}

// Selects the whole text, so that typing replaces the earlier search.
void CDlgNVRNTPSet::OnSearchFocus() { m_search.SetSel(0, -1); }

void CDlgNVRNTPSet::OnSearchChange()
{
    // Emptying the field brings back the full tree without a press of Return.
    if (m_search.GetWindowText().empty())
        FillZoneTree(m_zones.GetZoneTree());
}
