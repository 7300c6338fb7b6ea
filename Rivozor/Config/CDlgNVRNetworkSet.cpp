/*
 * Reads the active NVR's network settings into edits, checks what the user typed and sends it
 * back. Refresh empties and disables the fields and sends the query; OnCommandReply stores the
 * answer in the members and FillControls shows it. OnApply compares the edits with those members,
 * so they hold the values last reported by the NVR, not the ones last typed. A successful write
 * triggers a new Refresh. Query and write share m_pendingId, so only the latest request's reply is
 * accepted.
 */
#include "CDlgNVRNetworkSet.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "NetworkCodecs.h"
#include "TLib/IPv4Text.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/tab_order.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Control ids of one port's group. The rows of kPortIds are filled by position, so a new member
// has to be added at the same place in both.
struct PortIds {
    int label, addressLabel, address, maskLabel, mask, macLabel, mac, linkLabel, link;
};
// Row 0 belongs to port number 1 and row 1 to port number 2, the same order as m_portControls.
constexpr PortIds kPortIds[2] = {
    {1331, 1333, 1332, 1336, 1337, 1338, 1339, 1344, 1345},
    {1335, 1334, 1131, 1340, 1341, 1342, 1343, 1346, 1347},
};

enum : int {
    kSeparator = 1309,
    kGatewayLabel = 1351,
    kGateway = 1348,
    kDns1Label = 1352,
    kDns1 = 1349,
    kDns2Label = 1353,
    kDns2 = 1350,
    kRemark = 1311,
    kRefresh = 1135,
    kApply = 1134,
};

constexpr DWORD kAddressEdit = ES_AUTOHSCROLL | WS_TABSTOP;
// Read-only, and still reached by Tab to be read and copied.
constexpr DWORD kShownEdit = ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP;

// Lays out one port's nine controls from the left edge x. With x = 440 the edits run from 590 to
// 790, clear of the first group, whose edits end at 370.
#define PORT_ITEMS(ids, x)                                             \
    {ids.label, WC_STATICW, SS_LEFT, {x, 10, x + 360, 32}},            \
    {ids.addressLabel, WC_STATICW, SS_LEFT, {x, 42, x + 140, 64}},     \
    {ids.address, WC_EDITW, kAddressEdit, {x + 150, 42, x + 350, 64}}, \
    {ids.maskLabel, WC_STATICW, SS_LEFT, {x, 72, x + 140, 94}},        \
    {ids.mask, WC_EDITW, kAddressEdit, {x + 150, 72, x + 350, 94}},    \
    {ids.macLabel, WC_STATICW, SS_LEFT, {x, 102, x + 140, 124}},       \
    {ids.mac, WC_EDITW, kShownEdit, {x + 150, 102, x + 350, 124}},     \
    {ids.linkLabel, WC_STATICW, SS_LEFT, {x, 132, x + 140, 154}},      \
    {ids.link, WC_STATICW, SS_LEFT, {x + 150, 132, x + 350, 154}}

const DialogItem kItems[] = {
    PORT_ITEMS(kPortIds[0], 20),
    PORT_ITEMS(kPortIds[1], 440),
    {kSeparator, WC_STATICW, SS_LEFT, {20, 166, 820, 168}},
    {kGatewayLabel, WC_STATICW, SS_LEFT, {20, 180, 160, 202}},
    {kGateway, WC_EDITW, kAddressEdit, {170, 180, 370, 202}},
    {kDns1Label, WC_STATICW, SS_LEFT, {20, 210, 160, 232}},
    {kDns1, WC_EDITW, kAddressEdit, {170, 210, 370, 232}},
    {kDns2Label, WC_STATICW, SS_LEFT, {20, 240, 160, 262}},
    {kDns2, WC_EDITW, kAddressEdit, {170, 240, 370, 262}},
    {kRemark, WC_STATICW, SS_LEFT, {20, 280, 820, 302}},
    {kRefresh, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {640, 320, 720, 346}},
    {kApply, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {740, 320, 820, 346}},
};
#undef PORT_ITEMS
const DialogTemplateRegistration kRegistration{{CDlgNVRNetworkSet::IDD, WS_CHILD, 0, {840, 370}, L"", kItems}};

// Not a result from the NVR: OnApply passes it to GetCfgErrorText when there is no active NVR or
// SendCmd returns 0.
constexpr uint32_t kSendFailed = 1001;
// COLORREF keeps red in the lowest byte, so 0xC800 is green and 0xFF below is red.
constexpr COLORREF kConnectedColour = 0xC800;
constexpr COLORREF kDisconnectedColour = 0xFF;

// The address of an edit that must hold one (empty: 0 when allowed), or nothing.
std::optional<uint32_t> ReadAddress(const std::wstring& text, bool (*valid)(const std::wstring&), bool emptyIsZero)
{
    // Only the name servers may be left empty; for the gateway, addresses and masks an empty edit
    // goes on to the validity check.
    if (text.empty() && emptyIsZero)
        return 0u;
    // The text is checked before conversion, so a caller can tell a rejected text from the address
    // 0.
    if (!valid(text))
        return std::nullopt;
    return TextToIP(text);
}

bool InSubnet(uint32_t address, uint32_t portAddress, uint32_t mask) { return (address & mask) == (portAddress & mask); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRNetworkSet, CDialogChild)
    ON_BN_CLICKED(kRefresh, &CDlgNVRNetworkSet::Refresh)
    ON_BN_CLICKED(kApply, &CDlgNVRNetworkSet::OnApply)
END_MESSAGE_MAP()

CDlgNVRNetworkSet::CDlgNVRNetworkSet(CWnd* parent) : CDialogChild(IDD, parent)
{
    // Replies to other requests reach this sink too; OnCommandReply picks out its own by
    // transaction id.
    CNVRCommand::Instance().Advise<CNVRCommandSink>(this);
}

CDlgNVRNetworkSet::~CDlgNVRNetworkSet() { CNVRCommand::Instance().Unadvise<CNVRCommandSink>(this); }

void CDlgNVRNetworkSet::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    // m_portControls[i] is bound to the ids of kPortIds[i]; ControlsOf relies on this pairing.
    for (size_t i = 0; i < 2; ++i) {
        const PortIds& ids = kPortIds[i];
        PortControls& c = m_portControls[i];
        DDX_Control(dx, ids.label, c.label);
        DDX_Control(dx, ids.addressLabel, c.addressLabel);
        DDX_Control(dx, ids.address, c.address);
        DDX_Control(dx, ids.maskLabel, c.maskLabel);
        DDX_Control(dx, ids.mask, c.mask);
        DDX_Control(dx, ids.macLabel, c.macLabel);
        DDX_Control(dx, ids.mac, c.mac);
        DDX_Control(dx, ids.linkLabel, c.linkLabel);
        DDX_Control(dx, ids.link, c.link);
    }
    DDX_Control(dx, kSeparator, m_separator);
    DDX_Control(dx, kGatewayLabel, m_gatewayLabel);
    DDX_Control(dx, kGateway, m_gatewayEdit);
    DDX_Control(dx, kDns1Label, m_dns1Label);
    DDX_Control(dx, kDns1, m_dns1Edit);
    DDX_Control(dx, kDns2Label, m_dns2Label);
    DDX_Control(dx, kDns2, m_dns2Edit);
    DDX_Control(dx, kRemark, m_remark);
    DDX_Control(dx, kRefresh, m_refresh);
    DDX_Control(dx, kApply, m_apply);
}

BOOL CDlgNVRNetworkSet::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinButton(&m_apply, 4, 1);
    SkinButton(&m_refresh, 4, 1);
    for (PortControls& c : m_portControls) {
        for (CTsStaticText* label : {&c.label, &c.addressLabel, &c.maskLabel, &c.macLabel, &c.linkLabel, &c.link})
            SkinStatic(label);
        for (CTsEditBase* edit : {&c.address, &c.mask, &c.mac})
            SkinEditEx(edit, 0xB3A8A4);
    }
    for (CTsStaticText* label : {&m_separator, &m_gatewayLabel, &m_dns1Label, &m_dns2Label, &m_remark})
        SkinStatic(label);
    // The value is pure blue, blue being the third byte of a COLORREF.
    m_remark.SetTextColor(0xFF0000);
    ApplyCtrlFont(&m_remark, 20);
    for (CTsEditBase* edit : {&m_gatewayEdit, &m_dns1Edit, &m_dns2Edit})
        SkinEditEx(edit, 0xB3A8A4);
    return TRUE;
}

void CDlgNVRNetworkSet::Refresh()
{
    // Shown afresh (not refreshed from its own button or Apply), the page takes the focus while
    // its fields wait for the NVR: the first field takes it once they can.
    m_enterWhenFilled = !::IsChild(GetSafeHwnd(), ::GetFocus());
    // Old values are removed before the query goes out, so nothing from an earlier answer can be
    // edited meanwhile. If the query can't be sent or is answered with an error, the fields stay
    // empty and disabled.
    for (PortControls& c : m_portControls) {
        for (CTsEditBase* edit : {&c.address, &c.mask, &c.mac}) {
            edit->EnableWindow(FALSE);
            edit->SetWindowText(L"");
        }
        c.link.SetTextColor(0);
        // This text remains for a port the reply doesn't mention or whose link state is neither
        // connected nor disconnected.
        c.link.SetText(GetLangText(IDS_NONE), 0);
        c.link.Invalidate();
    }
    for (CTsEditBase* edit : {&m_gatewayEdit, &m_dns1Edit, &m_dns2Edit}) {
        edit->EnableWindow(FALSE);
        edit->SetWindowText(L"");
    }
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    const GetNetInfoRequest empty;
    // The new id replaces any older one, so a late reply to an earlier query or write is ignored.
    // 0 means nothing is awaited.
    m_pendingId = endpoint != nullptr ? endpoint->SendCmd(68, &empty, AUTO) : 0;
    if (m_pendingId == 0)
        ShowBalloon(&m_apply, GetLangText(IDS_QUERY_ERROR));
}

CDlgNVRNetworkSet::PortControls* CDlgNVRNetworkSet::ControlsOf(uint8_t number)
{
    // Port numbers start at 1, so number 2 gives index 1. Any other number, 0 included, gives
    // null, which callers have to check.
    return number == 1 || number == 2 ? &m_portControls[number - 1u] : nullptr;
}

void CDlgNVRNetworkSet::ShowAddress(CTsEditBase& edit, uint32_t value)
{
    const std::wstring text = IPToText(value);
    // A value whose text is not a valid address leaves the edit empty and disabled, so it can't be
    // typed into until another reply fills it.
    const bool valid = IsValidIP(text);
    edit.EnableWindow(valid ? TRUE : FALSE);
    edit.SetWindowText(valid ? text.c_str() : L"");
}

void CDlgNVRNetworkSet::FillControls()
{
    ShowAddress(m_gatewayEdit, m_gateway);
    ShowAddress(m_dns1Edit, m_dns1);
    ShowAddress(m_dns2Edit, m_dns2);
    // Controls are found by the reported port number, not by position in the reply, so the NVR may
    // list its ports in either order.
    for (uint32_t i = 0; i < m_portCount; ++i) {
        const Port& port = m_ports[i];
        PortControls* c = ControlsOf(port.number);
        if (c == nullptr)
            continue;
        ShowAddress(c->address, port.address);
        ShowAddress(c->mask, port.mask);
        // Six pairs of digits and five colons make 17 characters, 18 with the terminator, so 24 is
        // enough.
        wchar_t mac[24];
        std::swprintf(mac, std::size(mac), L"%02X:%02X:%02X:%02X:%02X:%02X", port.mac[0], port.mac[1], port.mac[2],
                      port.mac[3], port.mac[4], port.mac[5]);
        // Enabled so the text can be selected and copied; the edit style keeps it read-only.
        c->mac.EnableWindow(TRUE);
        c->mac.SetWindowText(mac);
        if (port.link == kLinkConnected || port.link == kLinkDisconnected) {
            const bool up = port.link == kLinkConnected;
            c->link.SetTextColor(up ? kConnectedColour : kDisconnectedColour);
            c->link.SetText(GetLangText(up ? IDS_NETWORK_CONNECT : IDS_NETWORK_DISCONNECT), 0);
            c->link.Invalidate();
        }
    }
    // exchange comes first so the flag is used up by this fill whatever the focus is. The focus
    // moves only if it still rests on the Refresh button; a user who has gone elsewhere in the
    // meantime is left there.
    if (std::exchange(m_enterWhenFilled, false) && ::GetFocus() == m_refresh.GetSafeHwnd()) {
        const std::vector<HWND> stops = platform::ui::TabStopsOf(GetSafeHwnd());
        if (!stops.empty())
            ::SetFocus(stops.front());
    }
}

void CDlgNVRNetworkSet::OnCommandReply()
{
    // The sink is registered in the constructor, so a reply may arrive before the window has been
    // created.
    if (!IsValidWindow(this))
        return;
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply reply = hub.LastReply;
    // The connection is compared as well as the id, so a reply from an NVR that is no longer the
    // active one is not shown as the current one's.
    if (reply.Connection == nullptr || reply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR) ||
        m_pendingId == 0 || reply.TransactionID != m_pendingId)
        return;
    // Cleared before the reply is handled, because the success path calls Refresh, which stores a
    // new id here.
    m_pendingId = 0;
    const bool query = reply.RequestCommandID == 68;
    // A query (68) is answered by 69 and a write (70) by 71; another reply command counts as no
    // answer.
    if (reply.ReplyCommandID != (query ? 69 : 71)) {
        ShowBalloon(&m_apply, GetLangText(IDS_NO_RESPOND));
        return;
    }
    if (reply.Reply == nullptr) {
        ShowBalloon(&m_apply, GetLangText(IDS_RESPOND_FORMAT_ERROR));
        return;
    }
    if (!query) {
        const uint32_t result = static_cast<const SetNetInfoReply*>(reply.Reply)->Result;
        // The settings are read back after a write, so the page shows what the NVR now reports.
        if (result == 0) {
            Refresh();
            ShowBalloon(&m_apply, GetLangText(IDS_APPLY_SUCCESS));
        } else {
            ShowBalloon(&m_apply, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result)));
        }
        return;
    }
    const auto* info = static_cast<const NVRNetInfo*>(reply.Reply);
    if (info->Result != 0) {
        ShowBalloon(&m_apply, GetLangText(IDS_RESPOND_RESULT_ERROR));
        return;
    }
    // m_ports holds two entries, and the loops here, in FillControls and in OnApply run up to
    // m_portCount. A larger count is turned away before any member changes, which keeps them
    // within the array.
    if (info->Count > m_ports.size())
        return;
    m_portCount = info->Count;
    m_gateway = info->Gateway;
    m_dns1 = info->NameServer1;
    m_dns2 = info->NameServer2;
    for (uint32_t i = 0; i < m_portCount; ++i) {
        const NVRNetInterface& from = info->Interfaces[i];
        Port& port = m_ports[i];
        port.number = from.Port;
        port.address = from.Address;
        port.mask = from.Mask;
        std::copy(std::begin(from.MAC), std::end(from.MAC), port.mac.begin());
        port.link = from.Link;
    }
    FillControls();
}

void CDlgNVRNetworkSet::OnApply()
{
    // Collects whether any value differs from the last reply; without a difference nothing is
    // sent.
    bool changed = false;
    const std::optional<uint32_t> gateway = ReadAddress(m_gatewayEdit.GetWindowText(), &IsValidHostIP, false);
    if (!gateway) {
        ShowBalloon(&m_gatewayEdit, GetLangText(IDS_IP_INVALID));
        return;
    }
    changed = changed || *gateway != m_gateway;
    std::array<uint32_t, 2> dns{};
    const std::pair<CTsEditBase*, uint32_t> dnsEdits[] = {{&m_dns1Edit, m_dns1}, {&m_dns2Edit, m_dns2}};
    for (size_t i = 0; i < 2; ++i) {
        const std::optional<uint32_t> value = ReadAddress(dnsEdits[i].first->GetWindowText(), &IsValidIP, true);
        if (!value) {
            ShowBalloon(dnsEdits[i].first, GetLangText(IDS_IP_INVALID));
            return;
        }
        dns[i] = *value;
        changed = changed || *value != dnsEdits[i].second;
    }
    // Works on a copy, so m_ports keeps the reported values when a check or the write fails, and
    // the next Apply still sees the edits as changes.
    std::vector<Port> ports(m_ports.begin(), m_ports.begin() + m_portCount);
    for (Port& port : ports) {
        PortControls* c = ControlsOf(port.number);
        // A port without edits of its own goes back with the address and mask it reported.
        if (c == nullptr)
            continue;
        const std::optional<uint32_t> address = ReadAddress(c->address.GetWindowText(), &IsValidHostIP, false);
        if (!address) {
            ShowBalloon(&c->address, GetLangText(IDS_IP_INVALID));
            return;
        }
        const std::optional<uint32_t> mask = ReadAddress(c->mask.GetWindowText(), &IsValidMask, false);
        if (!mask) {
            ShowBalloon(&c->mask, GetLangText(IDS_MASK_INVALID));
            return;
        }
        // Has to come before the two assignments, which overwrite the values it compares with.
        changed = changed || *address != port.address || *mask != port.mask;
        port.address = *address;
        port.mask = *mask;
    }
    // With a single port the gateway must be reachable through it, whatever its link state.
    if (ports.size() == 1 && !InSubnet(*gateway, ports[0].address, ports[0].mask)) {
        ShowBalloon(&m_apply, GetLangText(IDS_NETWORK_SEGMT_SANE));
        return;
    }
    if (ports.size() == 2) {
        const Port& a = ports[0];
        const Port& b = ports[1];
        if (a.address == b.address || (a.address & a.mask) == (b.address & b.mask)) {
            ShowBalloon(&m_apply, GetLangText(IDS_NETWORK_SEGMT_UNSANE));
            return;
        }
        const bool inA = InSubnet(*gateway, a.address, a.mask);
        const bool inB = InSubnet(*gateway, b.address, b.mask);
        const bool aUp = a.link == kLinkConnected;
        const bool bUp = b.link == kLinkConnected;
        if ((!inA && !inB) || (aUp && !bUp && !inA) || (bUp && !aUp && !inB)) {
            ShowBalloon(&m_apply, GetLangText(IDS_NETWORK_SEGMT_SANE));
            return;
        }
    }
    // Comes after the checks, so an invalid setting is reported even when the user has changed
    // nothing.
    if (!changed) {
        ShowBalloon(&m_apply, GetLangText(IDS_NO_MODIFY));
        return;
    }
    std::vector<NetInterfaceSetting> settings;
    for (const Port& port : ports)
        settings.push_back({port.number, port.address, port.mask, 0, 0});
    // The request points into settings, so the vector has to outlive the SendCmd call.
    const SetNetInfoRequest request{static_cast<uint32_t>(settings.size()), *gateway, dns[0], dns[1], settings.data()};
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    m_pendingId = endpoint != nullptr ? endpoint->SendCmd(70, &request, AUTO) : 0;
    if (m_pendingId == 0)
        ShowBalloon(&m_apply, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kSendFailed)));
}
