/*
 * Lists the active NVR's static routes and adds or deletes one at a time. Refresh sends the query,
 * OnCommandReply copies the answer into m_routes and FillRouteList draws it, storing each route's
 * index in its row. OnAdd checks the input against m_routes; OnDelete follows the row's index back
 * into it. Neither edits the list itself: after a successful change the routes are queried again.
 * All requests share m_routeId, so only the latest one's reply is handled.
 */
#include "CDlgNVRRouteSet.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "NetworkCodecs.h"
#include "TLib/IPv4Text.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <cwchar>

namespace {

enum : int {
    kAddressLabel = 1325,
    kMask = 1128,
    kAddress = 1127,
    kPort = 1361,
    kMaskLabel = 1359,
    kPortLabel = 1360,
    kList = 1355,
    kDelete = 1357,
    kAdd = 1356,
};

const DialogItem kItems[] = {
    {kAddressLabel, WC_STATICW, SS_LEFT, {20, 10, 120, 32}},
    {kAddress, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {125, 10, 285, 32}},
    {kMaskLabel, WC_STATICW, SS_LEFT, {300, 10, 400, 32}},
    {kMask, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {405, 10, 565, 32}},
    {kPortLabel, WC_STATICW, SS_LEFT, {580, 10, 640, 32}},
    {kPort, WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP, {645, 10, 720, 100}},
    {kAdd, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {740, 8, 820, 34}},
    {kList, WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, {20, 46, 820, 306}},
    {kDelete, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {740, 320, 820, 346}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRRouteSet::IDD, WS_CHILD, 0, {840, 370}, L"", kItems}};

// Row colours passed to InsertItem: a dark red for fixed routes, grey for those that can be
// deleted.
constexpr COLORREF kFixedColour = 0x404080;
constexpr COLORREF kDeletableColour = 0xC0C0C0;
constexpr COLORREF kBorder = 0xB3A8A4;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRRouteSet, CDialogChild)
    ON_BN_CLICKED(kAdd, &CDlgNVRRouteSet::OnAdd)
    ON_BN_CLICKED(kDelete, &CDlgNVRRouteSet::OnDelete)
    ON_NOTIFY(NM_CLICK, kList, &CDlgNVRRouteSet::OnClickList)
END_MESSAGE_MAP()

CDlgNVRRouteSet::CDlgNVRRouteSet(CWnd* parent) : CDialogChild(IDD, parent)
{
    // Replies may come from now on, before there is a window, hence the check at the start of
    // OnCommandReply.
    CNVRCommand::Instance().Advise<CNVRCommandSink>(this);
}

CDlgNVRRouteSet::~CDlgNVRRouteSet() { CNVRCommand::Instance().Unadvise<CNVRCommandSink>(this); }

void CDlgNVRRouteSet::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kAddressLabel, m_addressLabel);
    DDX_Control(dx, kMask, m_mask);
    DDX_Control(dx, kAddress, m_address);
    DDX_Control(dx, kPort, m_port);
    DDX_Control(dx, kMaskLabel, m_maskLabel);
    DDX_Control(dx, kPortLabel, m_portLabel);
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kDelete, m_delete);
    DDX_Control(dx, kAdd, m_add);
}

BOOL CDlgNVRRouteSet::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinButton(&m_add, 4, 1);
    SkinButton(&m_delete, 4, 1);
    SkinGenericCtrl(&m_list);
    // The header is a control of its own and is given the list's font separately.
    if (CWnd* header = m_list.GetHeaderCtrl(); header != nullptr)
        header->SetFont(m_list.GetFont(), TRUE);
    for (CTsStaticText* label : {&m_portLabel, &m_addressLabel, &m_maskLabel})
        SkinStatic(label);
    SkinComboBox(&m_port, 4, 1);
    SkinEditEx(&m_address, kBorder);
    SkinEditEx(&m_mask, kBorder);
    RECT client{};
    m_list.GetClientRect(&client);
    // The adjustments cancel out, so the four columns fill the width: for 796 pixels a quarter is
    // 199, and 209 + 209 + 169 + 209 is 796 again.
    const int quarter = (client.right - client.left) / 4;
    m_list.InsertColumn(0, GetLangText(IDS_IP).c_str(), LVCFMT_LEFT, quarter + 10);
    m_list.InsertColumn(1, GetLangText(IDS_NETWORK_MASK).c_str(), LVCFMT_LEFT, quarter + 10);
    m_list.InsertColumn(2, GetLangText(IDS_ROUTE_ETHINDEX).c_str(), LVCFMT_LEFT, quarter - 30);
    m_list.InsertColumn(3, GetLangText(IDS_STATUS).c_str(), LVCFMT_LEFT, quarter + 10);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.DeleteAllItems();
    return TRUE;
}

void CDlgNVRRouteSet::Refresh()
{
    // The ports are added anew on each Refresh, so the combo is emptied first to avoid duplicates.
    while (m_port.GetCount() > 0)
        m_port.DeleteString(0);
    // The order matters: port n has to sit at index n - 1, because OnClickList selects by that
    // index. The item data carries the number OnAdd sends.
    for (DWORD port : {1u, 2u})
        m_port.SetItemData(m_port.AddStringW(std::to_wstring(port)), port);
    // Nothing is preselected, so the user has to choose a port before a route can be added.
    m_port.SetCurSel(-1);
    m_address.SetWindowText(L"");
    m_mask.SetWindowText(L"");
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    const GetRouteRequest empty;
    // Replaces the id of any request still waiting, whose reply is then ignored. 0 means no reply
    // is awaited.
    m_routeId = endpoint != nullptr ? endpoint->SendCmd(96, &empty, AUTO) : 0;
    if (m_routeId == 0)
        ShowBalloon(&m_list, GetLangText(IDS_QUERY_ERROR));
}

void CDlgNVRRouteSet::OnAdd()
{
    const std::wstring addressText = m_address.GetWindowText();
    if (!IsValidIP(addressText)) {
        ShowBalloon(&m_address, GetLangText(IDS_IP_INVALID));
        return;
    }
    const std::wstring maskText = m_mask.GetWindowText();
    if (!IsValidMask(maskText)) {
        ShowBalloon(&m_mask, GetLangText(IDS_MASK_INVALID));
        return;
    }
    const int port = m_port.GetCurSel();
    // No port chosen, the state Refresh and a successful change leave behind; nothing is sent.
    if (port < 0)
        return;
    const uint32_t address = TextToIP(addressText);
    const uint32_t mask = TextToIP(maskText);
    for (const Route& route : m_routes)
        if ((address & mask) == (route.address & route.mask)) {
            ShowBalloon(&m_add, GetLangText(IDS_ROUTE_SEGMT_UNSANE));
            return;
        }
    // The address goes out as typed, with any host bits; masking served only for the comparison
    // above.
    const OperateRouteRequest request{kRouteAdd, static_cast<uint8_t>(m_port.GetItemData(port)), address, mask};
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    m_routeId = endpoint != nullptr ? endpoint->SendCmd(72, &request, AUTO) : 0;
    if (m_routeId == 0)
        ShowBalloon(&m_add, GetLangText(IDS_QUERY_ERROR));
}

// Returns -1 when no row is selected. The list allows a single selection, so the first is the only
// one.
int CDlgNVRRouteSet::FirstSelectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

void CDlgNVRRouteSet::OnDelete()
{
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    // The question comes first in the condition, so it is asked even when no NVR is active; the
    // deletion then ends here.
    if (ShowMessageTitled(GetLangText(IDS_CONFIRM_DEL), GetLangText(IDS_CONFIRM_TITLE), 1) != IDOK || endpoint == nullptr)
        return;
    // Read after the question is closed, so the row that counts is the one selected at that time.
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    // The row data is an index into m_routes, set by FillRouteList. The bounds check covers a row
    // that no longer has an entry.
    const size_t index = m_list.GetItemData(row);
    if (index >= m_routes.size())
        return;
    const Route& route = m_routes[index];
    // Checked here as well because the Delete button's state is updated only by a click in the
    // list.
    if (route.fixed != 0) {
        ShowBalloon(&m_delete, GetLangText(IDS_DEL_DENY));
        return;
    }
    const OperateRouteRequest request{kRouteDelete, route.port, route.address, route.mask};
    m_routeId = endpoint->SendCmd(72, &request, AUTO);
    if (m_routeId == 0)
        ShowBalloon(&m_delete, GetLangText(IDS_QUERY_ERROR));
}

void CDlgNVRRouteSet::OnClickList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = FirstSelectedRow();
    // A click that leaves no row selected changes neither the inputs nor the Delete button.
    if (row < 0)
        return;
    m_address.SetWindowText(m_list.GetItemText(row, 0).c_str());
    m_mask.SetWindowText(m_list.GetItemText(row, 1).c_str());
    const std::wstring port = m_list.GetItemText(row, 2);
    wchar_t* end = nullptr;
    const long number = std::wcstol(port.c_str(), &end, 10);
    // end differs from the start only if digits were read. "2" gives number 2 and selects index 1;
    // a text without a number leaves the selection as it was.
    if (end != port.c_str())
        m_port.SetCurSel(static_cast<int>(number) - 1);
    // Compares the displayed text, so this column must be filled from the same language entry as
    // in FillRouteList.
    m_delete.EnableWindow(m_list.GetItemText(row, 3) == GetLangText(IDS_DEL_ALLOW) ? TRUE : FALSE);
}

void CDlgNVRRouteSet::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply reply = hub.LastReply;
    // Accepts only the reply to the latest request, and only from the NVR that is active now.
    if (reply.Connection == nullptr || reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) ||
        m_routeId == 0 || reply.TransactionID != m_routeId)
        return;
    // Cleared first, since a successful change stores the id of the follow-up query here further
    // down.
    m_routeId = 0;
    const bool query = reply.RequestCommandID == 96;
    // A query (96) is answered by 97 and an add or delete (72) by 73.
    if (reply.ReplyCommandID != (query ? 97 : 73)) {
        ShowBalloon(&m_list, GetLangText(IDS_NO_RESPOND));
        return;
    }
    if (reply.Reply == nullptr) {
        ShowBalloon(&m_list, GetLangText(IDS_RESPOND_FORMAT_ERROR));
        return;
    }
    if (query) {
        const auto* routes = static_cast<const GetRouteReply*>(reply.Reply);
        if (routes->Result != 0) {
            ShowBalloon(&m_list, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(routes->Result)));
            return;
        }
        // The old routes are dropped only after the result has been checked, so a failed query
        // leaves the list and m_routes as they were and still matching.
        m_routes.clear();
        for (uint32_t i = 0; i < routes->Count; ++i) {
            const NVRRouteEntry& entry = routes->Routes[i];
            m_routes.push_back({entry.Port, entry.Fixed, entry.Address, entry.Mask});
        }
        FillRouteList();
        return;
    }
    // Add and delete use the same command, so the operation in the kept request tells which button
    // the message belongs to. Without a kept request it goes to Delete.
    const auto* kept = static_cast<const OperateRouteRequest*>(reply.KeptRequest);
    CWnd* anchor = kept != nullptr && kept->Operation == kRouteAdd ? static_cast<CWnd*>(&m_add) : &m_delete;
    const uint32_t result = static_cast<const OperateRouteReply*>(reply.Reply)->Result;
    if (result != 0) {
        ShowBalloon(anchor, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)));
        return;
    }
    m_port.SetCurSel(-1);
    m_address.SetWindowText(L"");
    m_mask.SetWindowText(L"");
    // Reads the table back from the NVR, so the new list comes from its answer rather than from
    // what was typed here.
    if (CNVRCmdIntra* endpoint = hub.ActiveNVR; endpoint != nullptr) {
        const GetRouteRequest empty;
        m_routeId = endpoint->SendCmd(96, &empty, AUTO);
    }
    ShowBalloon(anchor, GetLangText(IDS_APPLY_SUCCESS));
}

void CDlgNVRRouteSet::FillRouteList()
{
    // Has to run whenever m_routes changes, or the indexes stored in the rows would point at other
    // routes.
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_routes.size(); ++i) {
        const Route& route = m_routes[i];
        const COLORREF colour = route.fixed != 0 ? kFixedColour : kDeletableColour;
        const int row = m_list.InsertItem(m_list.GetItemCount(), IPToText(route.address).c_str(), colour);
        m_list.SetItemText(row, 1, IPToText(route.mask).c_str());
        m_list.SetItemText(row, 2, std::to_wstring(route.port).c_str());
        m_list.SetItemText(row, 3, GetLangText(route.fixed != 0 ? IDS_DEL_DENY : IDS_DEL_ALLOW).c_str());
        // Ties the row to its route, so OnDelete uses the stored values instead of parsing the
        // row's text.
        m_list.SetItemData(row, i);
    }
}
