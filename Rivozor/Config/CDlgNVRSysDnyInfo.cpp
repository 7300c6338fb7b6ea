#include "CDlgNVRSysDnyInfo.h"

#include "CDlgUpdateNVR.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CfgErrorText.h"
#include "FixedFieldFormat.h"
#include "LangText.h"
#include "NVRPageSinks.h"
#include "ui/CWinApp.h"
#include "SysHeaderProc.h"
#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <cstdio>

namespace {

enum : int {
    kList = 1380,
    kSeparator = 1309,
    kShutdown = 1427,
    kReboot = 1428,
    kReset = 1449,
    kUpdate = 1429,
    kExport = 1391,
    kImport = 1392,
};

const DialogItem kItems[] = {
    {kList, L"SysListView32", LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, {20, 20, 560, 420}},
    {kSeparator, WC_STATICW, SS_LEFT, {584, 20, 586, 420}},
    {kShutdown, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {620, 30, 780, 60}},
    {kReboot, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {620, 75, 780, 105}},
    {kReset, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {620, 120, 780, 150}},
    {kUpdate, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {620, 165, 780, 195}},
    {kExport, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {620, 210, 780, 240}},
    {kImport, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {620, 255, 780, 285}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRSysDnyInfo::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

constexpr COLORREF kCpuColour = RGB(128, 128, 255);
constexpr COLORREF kMemoryColour = RGB(64, 128, 128);
constexpr COLORREF kDiskColour = RGB(128, 128, 128);
constexpr COLORREF kPort1Colour = RGB(128, 128, 64);
constexpr COLORREF kPort2Colour = RGB(128, 64, 64);
constexpr COLORREF kSystemColour = RGB(255, 128, 255);
constexpr COLORREF kTemperatureColour = RGB(71, 118, 196);

std::wstring Joined(const std::wstring& first, const std::wstring& second)
{
    return GetLangText(first) + L" " + GetLangText(second);
}

std::wstring Number(uint32_t value)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", static_cast<int>(value));
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRSysDnyInfo, CDialogChild)
    ON_WM_TIMER()
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(kShutdown, &CDlgNVRSysDnyInfo::OnShutdown)
    ON_BN_CLICKED(kReboot, &CDlgNVRSysDnyInfo::OnReboot)
    ON_BN_CLICKED(kReset, &CDlgNVRSysDnyInfo::OnReset)
    ON_BN_CLICKED(kUpdate, &CDlgNVRSysDnyInfo::OnUpdate)
    ON_BN_CLICKED(kExport, &CDlgNVRSysDnyInfo::OnExportConfig)
    ON_BN_CLICKED(kImport, &CDlgNVRSysDnyInfo::OnImportConfig)
END_MESSAGE_MAP()

CDlgNVRSysDnyInfo::CDlgNVRSysDnyInfo(CWnd* parent) : CDialogChild(IDD, parent)
{
    AdviseNVRPage(this);
}

CDlgNVRSysDnyInfo::~CDlgNVRSysDnyInfo()
{
    UnadviseNVRPage(this);
}

void CDlgNVRSysDnyInfo::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kSeparator, m_separator);
    DDX_Control(dx, kShutdown, m_shutdown);
    DDX_Control(dx, kReboot, m_reboot);
    DDX_Control(dx, kReset, m_reset);
    DDX_Control(dx, kUpdate, m_update);
    DDX_Control(dx, kExport, m_export);
    DDX_Control(dx, kImport, m_import);
}

BOOL CDlgNVRSysDnyInfo::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    InitFigureList();
    return TRUE;
}

void CDlgNVRSysDnyInfo::InitFigureList()
{
    for (CTsButtonST* button : {&m_shutdown, &m_reboot, &m_reset, &m_update, &m_export, &m_import})
        SkinButton(button, 4, 1);
    SkinStatic(&m_separator);
    SkinGenericCtrl(&m_list);

    RECT client{};
    m_list.GetClientRect(&client);
    const int w = client.right - client.left;
    m_list.InsertColumn(0, GetLangText(IDS_SYS_ITEM).c_str(), LVCFMT_LEFT, w / 2 + 50);
    m_list.InsertColumn(1, GetLangText(IDS_VALUE).c_str(), LVCFMT_CENTER, w / 2 - 50);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.SetHeaderBkColor(249, 250, 255, 6);
    m_list.SetRowHeight(26);
    m_list.SetHeaderHeight(1.5f);
    m_list.SetHeaderFontHW(16, 0);
    m_list.SetFontHW(15, 0);
    if (CWnd* header = m_list.GetHeaderCtrl())
        FixSysInfoHeader(header->GetSafeHwnd());
    InsertPlaceholderRows();
}

int CDlgNVRSysDnyInfo::AddRow(int row, const std::wstring& text, const std::wstring& value, COLORREF colour)
{
    const int index = m_list.InsertItem(row, text.c_str());
    if (!value.empty())
        m_list.SetItemText(index, 1, value.c_str());
    m_list.SetItemColor(0, index, colour);
    m_list.SetItemColor(1, index, colour);
    return index + 1;
}

void CDlgNVRSysDnyInfo::InsertPlaceholderRows()
{
    m_list.DeleteAllItems();
    int row = 0;
    row = AddRow(row, GetLangText(IDS_SYSINFO_CPUPRE), L"", kCpuColour);
    for (const std::wstring* key : {&IDS_SYSINFO_MEMORYALL, &IDS_SYSINFO_MEMORYFREE, &IDS_SYSINFO_MEMORYPRE})
        row = AddRow(row, GetLangText(*key), L"", kMemoryColour);
    for (const std::wstring* key : {&IDS_SYSINFO_DISKALL, &IDS_SYSINFO_DISKFREE})
        row = AddRow(row, GetLangText(*key), L"", kDiskColour);
    for (const auto& [port, colour] : {std::pair{&IDS_NETWORK_ETH1, kPort1Colour}, std::pair{&IDS_NETWORK_ETH2, kPort2Colour}}) {
        for (const std::wstring* key : {&IDS_SYSINFO_ETHBDWIDTH, &IDS_SYSINFO_BDWIDTH_USE, &IDS_SYSINFO_BDWIDTH_PRE})
            row = AddRow(row, Joined(*port, *key), L"", colour);
    }
}

void CDlgNVRSysDnyInfo::ShowFigures()
{
    m_list.DeleteAllItems();
    m_list.ClearColorList();
    const SysFigures& f = m_figures;
    int row = 0;
    if (f.HasOSVersion != 0 && !f.OSVersion.empty()) {
        const std::wstring text = platform::ShownNameText(platform::DecodeCodePage(CP_ACP, f.OSVersion));
        row = AddRow(row, GetLangText(IDS_SYSINFO_OSVERSION), text.empty() ? L"--" : text, kSystemColour);
    }
    if (f.HasRunTime != 0 && f.RunSeconds != 0)
        row = AddRow(row, GetLangText(IDS_SYSINFO_WORKTIME), RunTimeText(f.RunSeconds), kSystemColour);
    if (f.HasTemperatures != 0) {
        row = AddRow(row, GetLangText(IDS_SYSINFO_SYSHDTEMP), TemperatureText(f.DiskTemperature), kTemperatureColour);
        row = AddRow(row, GetLangText(IDS_SYSINFO_MBTEMP), TemperatureText(f.BoardTemperature), kTemperatureColour);
        row = AddRow(row, GetLangText(IDS_SYSINFO_CPUTEMP), TemperatureText(f.CpuTemperature), kTemperatureColour);
    }
    row = AddRow(row, GetLangText(IDS_SYSINFO_CPUPRE), CpuLoadText(f.CpuLoad), kCpuColour);

    const uint32_t total = f.Memory >> 16;
    const uint32_t used = f.Memory & 0xFFFF;
    const bool memory = total != 0 && total >= used;
    row = AddRow(row, GetLangText(IDS_SYSINFO_MEMORYALL), memory ? Number(total) : L"--", kMemoryColour);
    row = AddRow(row, GetLangText(IDS_SYSINFO_MEMORYFREE), memory ? Number(total - used) : L"--", kMemoryColour);
    row = AddRow(row, GetLangText(IDS_SYSINFO_MEMORYPRE), memory ? PercentText(used, total) : L"--", kMemoryColour);

    const bool disk = f.DiskTotal != 0 && f.DiskTotal >= f.DiskFree;
    row = AddRow(row, GetLangText(IDS_SYSINFO_DISKALL), disk ? Number(f.DiskTotal) : L"--", kDiskColour);
    row = AddRow(row, GetLangText(IDS_SYSINFO_DISKFREE), disk ? Number(f.DiskFree) : L"--", kDiskColour);

    const std::pair<const std::wstring*, COLORREF> ports[] = {{&IDS_NETWORK_ETH1, kPort1Colour},
                                                              {&IDS_NETWORK_ETH2, kPort2Colour}};
    for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t capacity = f.Ports[i].Bandwidth >> 16;
        const uint32_t inUse = f.Ports[i].Bandwidth & 0xFFFF;
        const bool known = f.PortCount > i && capacity != 0 && capacity >= inUse;
        const auto& [port, colour] = ports[i];
        row = AddRow(row, Joined(*port, IDS_SYSINFO_ETHBDWIDTH), known ? Number(capacity) : L"--", colour);
        row = AddRow(row, Joined(*port, IDS_SYSINFO_BDWIDTH_PRE), known ? PercentText(inUse, capacity) : L"--", colour);
    }
}

void CDlgNVRSysDnyInfo::OnSetActive()
{
    if (!IsValidWindow(this))
        return;
    if (CNVRCommand::Instance().ActivePage != 16) {
        ShowWindow(SW_HIDE);
        return;
    }
    ShowWindow(SW_SHOW);
    RequestFigures();
    SetTimer(kFigureTimer, kFigurePeriodMs, nullptr);
}

void CDlgNVRSysDnyInfo::RequestFigures()
{
    CNVRCmdIntra* active = CNVRCommand::Instance().ActiveNVR;
    const EmptyRequest empty;
    m_figuresID = active != nullptr ? active->SendCmd(98, &empty, AUTO) : 0;
}

void CDlgNVRSysDnyInfo::OnTimer(UINT_PTR id)
{
    if (id != kFigureTimer)
        return;
    if (CNVRCommand::Instance().ActiveNVR == nullptr) {
        KillTimer(kFigureTimer);
        return;
    }
    RequestFigures();
}

void CDlgNVRSysDnyInfo::OnShowWindow(BOOL show, UINT status)
{
    CDialogChild::OnShowWindow(show, status);
    if (!show)
        KillTimer(kFigureTimer);
}

void CDlgNVRSysDnyInfo::OnCommandReply()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    if (!IsValidWindow(this) || hub.ActiveNVR == nullptr ||
        hub.LastReply.Connection != static_cast<CNVRCmdBase*>(hub.ActiveNVR))
        return;
    const NVRLastReply reply = hub.LastReply;
    if (reply.Reply == nullptr || reply.TransactionID == 0)
        return;
    switch (reply.RequestCommandID) {
    case 98:
        if (reply.ReplyCommandID != 99 || reply.TransactionID != m_figuresID)
            return;
        m_figuresID = 0;
        if (const auto* figures = static_cast<const NVRSystemFigures*>(reply.Reply); figures->Result == 0) {
            m_figures = SysFigures::FromReply(*figures);
            ShowFigures();
        }
        return;
    case 122:
        if (reply.ReplyCommandID == 123 && reply.TransactionID == m_sysCmdID && reply.KeptRequest != nullptr)
            OnSystemCommandReply(static_cast<const SysCmdRequest*>(reply.KeptRequest)->Command,
                                 static_cast<const ResultReply*>(reply.Reply)->Result);
        return;
    case 152:
        if (reply.ReplyCommandID == 153 && reply.TransactionID == m_getConfigID)
            OnConfigSegment(reply.SegmentIndex, reply.SegmentTotal, *static_cast<const ConfigBlob*>(reply.Reply));
        return;
    case 154:
        if (reply.ReplyCommandID == 155 && reply.TransactionID == m_setConfigID)
            OnConfigApplied(*static_cast<const SetConfigReply*>(reply.Reply));
        return;
    default:
        return;
    }
}

void CDlgNVRSysDnyInfo::Balloon(CWnd& button, const std::wstring& text) { ShowCtrlBalloon(&button, text, true, 0); }

void CDlgNVRSysDnyInfo::OnSystemCommand(uint32_t command)
{
    const std::wstring* question = command == 1 ? &IDS_SYS_SHUTDOWN_CFM
                                   : command == 2 ? &IDS_SYS_REBOOT_CFM
                                                  : &IDS_SYS_RESET_CFM;
    CWnd& button = command == 1 ? static_cast<CWnd&>(m_shutdown) : command == 2 ? m_reboot : m_reset;
    if (ShowMessageTitled(GetLangText(*question), GetLangText(IDS_CONFIRM_TITLE), 1) != IDOK)
        return;
    CNVRCmdIntra* active = CNVRCommand::Instance().ActiveNVR;
    const SysCmdRequest request{command, 0, nullptr};
    m_sysCmdID = active != nullptr ? active->SendCmd(122, &request, AUTO) : 0;
    if (m_sysCmdID == 0)
        Balloon(button, GetLangText(IDS_QUERY_ERROR));
}

void CDlgNVRSysDnyInfo::OnSystemCommandReply(uint32_t command, uint32_t result)
{
    const std::wstring failed = FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result));
    switch (command) {
    case 1: Balloon(m_shutdown, result == 0 ? GetLangText(IDS_APPLY_SUCCESS_SHUTDOWN) : failed); return;
    case 2: Balloon(m_reboot, result == 0 ? GetLangText(IDS_APPLY_SUCCESS_REBOOT) : failed); return;
    case 4: {
        if (result != 0) {
            Balloon(m_reset, failed);
            return;
        }
        m_sysCmdID = 0;
        Balloon(m_reset, GetLangText(IDS_APPLY_SUCCESS_RESET));
        // A reset takes effect at the restart that follows it.
        CNVRCmdIntra* active = CNVRCommand::Instance().ActiveNVR;
        const SysCmdRequest reboot{2, 0, nullptr};
        m_sysCmdID = active != nullptr ? active->SendCmd(122, &reboot, AUTO) : 0;
        if (m_sysCmdID == 0)
            Balloon(m_reset, GetLangText(IDS_REBOOTSRV_FAILED));
        return;
    }
    default: return;
    }
}

bool CDlgNVRSysDnyInfo::ActiveConnected() const
{
    CNVRCmdIntra* active = CNVRCommand::Instance().ActiveNVR;
    return active != nullptr && active->GetState() == 1;
}

void CDlgNVRSysDnyInfo::OnUpdate()
{
    CNVRCommand& hub = CNVRCommand::Instance();
    CDlgUpdateNVR window(nullptr);
    hub.UpdateInProgress = true;
    window.DoModal();
    if (hub.UpdateInProgress) {
        hub.UpdateInProgress = false;
        return;
    }
    // The active NVR left the list while the window was open: back to the NVR list.
    hub.SetActivePage(0);
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_USER + 1, 0, 4);
}
