/*
 * Runs one attempt to add an NVR by address as a chain of hub callbacks. OnOK starts the
 * connection, OnIntraConnectNVR sends the login, OnIntraAuthPassword asks for the system
 * information, and OnCommandReply copies it into the NVR's record and closes the popup. m_nvr
 * marks the attempt being followed, and callbacks about another NVR are ignored. The typed values
 * and the status text are kept on the NVR object and the request's id in a file-wide variable, so
 * a popup opened later can resume the attempt. A failed step clears m_nvr and unlocks the input.
 */
#include "CDlgAddNVR.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CfgErrorText.h"
#include "FixedFieldFormat.h"
#include "IPv4Text.h"
#include "LangText.h"
#include "MainWndMgr.h"
#include "SystemCodecs.h"
#include "platform/text/codepage.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <cstring>
#include <utility>

namespace {

enum : int {
    kAddressLabel = 1325,
    kAddress = 1127,
    kPortLabel = 1326,
    kPort = 1138,
    kPasswordLabel = 1327,
    kPassword = 1129,
    kStatus = 1329,
    kClose = 1105,
};

const DialogItem kItems[] = {
    {kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {332, 5, 352, 25}},
    {kAddressLabel, WC_STATICW, SS_LEFT, {20, 48, 130, 70}},
    {kAddress, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {135, 48, 340, 70}},
    {kPortLabel, WC_STATICW, SS_LEFT, {20, 80, 130, 102}},
    {kPort, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {135, 80, 340, 102}},
    {kPasswordLabel, WC_STATICW, SS_LEFT, {20, 112, 130, 134}},
    {kPassword, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {135, 112, 340, 134}},
    {kStatus, WC_STATICW, SS_LEFT, {20, 144, 340, 166}},
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {110, 178, 250, 204}},
};
const DialogTemplateRegistration kRegistration{{CDlgAddNVR::IDD, WS_POPUP, 0, {360, 220}, L"", kItems}};

// Stands in for an NVR's result code when a request could not be sent, so GetCfgErrorText can word
// both cases.
constexpr uint32_t kOperateFailed = 1001;
// A COLORREF is 0x00BBGGRR: this is red A4, green A8, blue B3, and the status colour below is pure
// blue.
constexpr COLORREF kEditBorder = 0xB3A8A4;
constexpr COLORREF kStatusColour = 0xFF0000;
constexpr int kStatusFont = 20;

// The system-information request of the attempt the hub holds. It belongs to the attempt, not
// to a popup: a popup opened again while the request is out still knows its answer.
struct PendingInformation {
    // Only compared with the NVR at hand, not followed or owned through this pointer.
    CNVRCmdIntra* nvr = nullptr;
    // 0 means that no request is out, as SendCmd returns 0 for one it could not send.
    uint16_t transactionID = 0;
};
PendingInformation pending_information;

}  // namespace

// The close button has an id of its own instead of IDCANCEL, so its click must be routed to
// OnCancel here.
BEGIN_MESSAGE_MAP(CDlgAddNVR, CDialogPopup)
    ON_BN_CLICKED(kClose, &CDlgAddNVR::OnCancel)
END_MESSAGE_MAP()

CDlgAddNVR::CDlgAddNVR(CWnd* parent) : CDialogPopup(IDD, parent)
{
    // Registered before the window exists, which is why each handler tests IsValidWindow first.
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRIntraConnectNVRSink>(this);
    hub.Advise<CNVRCommandSink>(this);
    hub.Advise<CNVRIntraAuthPasswordSink>(this);
    hub.Advise<CNVRIntraRemoveSink>(this);
}

CDlgAddNVR::~CDlgAddNVR()
{
    // Mirrors the constructor: a sink left registered would leave the hub calling a destroyed
    // popup. An attempt under way is not given up here, so the next popup can find it through
    // GetUnicastNVR.
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRIntraConnectNVRSink>(this);
    hub.Unadvise<CNVRCommandSink>(this);
    hub.Unadvise<CNVRIntraAuthPasswordSink>(this);
    hub.Unadvise<CNVRIntraRemoveSink>(this);
}

void CDlgAddNVR::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kAddressLabel, m_addressLabel);
    DDX_Control(dx, kAddress, m_address);
    DDX_Control(dx, kPortLabel, m_portLabel);
    DDX_Control(dx, kPort, m_port);
    DDX_Control(dx, kPasswordLabel, m_passwordLabel);
    DDX_Control(dx, kPassword, m_password);
    DDX_Control(dx, kStatus, m_status);
    DDX_Control(dx, IDOK, m_connect);
    DDX_Control(dx, kClose, m_close);
}

BOOL CDlgAddNVR::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinButton(&m_connect, 4, 1);
    SkinButton(&m_close, 3, 1);
    for (CTsEditBase* edit : {&m_address, &m_port, &m_password})
        SkinEditEx(edit, kEditBorder);
    for (CTsStaticText* label : {&m_addressLabel, &m_portLabel, &m_passwordLabel, &m_status})
        SkinStatic(label);
    m_port.SetWindowText(std::to_wstring(kDefaultPort).c_str());
    m_status.SetTextColor(kStatusColour);
    ApplyCtrlFont(&m_status, kStatusFont);
    // An attempt is still held from an earlier popup: show its values, lock the input and set
    // m_nvr, without which the callbacks would ignore it.
    if (CNVRCmdIntra* held = CNVRCommand::Instance().GetUnicastNVR()) {
        m_status.SetText(held->statusText, 0);
        m_address.SetWindowText(platform::DecodeCodePage(CP_ACP, held->addressText).c_str());
        m_port.SetWindowText(std::to_wstring(held->portValue).c_str());
        m_password.SetWindowText(platform::DecodeCodePage(CP_ACP, held->passwordText).c_str());
        LockInput(true);
        m_nvr = held;
        // With the request already out, its id is needed here, or OnCommandReply would drop the
        // answer. Before that stage OnIntraAuthPassword will set it.
        if (pending_information.nvr == held)
            m_transactionID = pending_information.transactionID;
    }
    m_address.SetFocus();
    // FALSE because the focus was set by hand; TRUE would let the dialog move it to the first tab
    // stop, the close button.
    return FALSE;
}

uint16_t CDlgAddNVR::ParsePort(const std::wstring& text)
{
    // Five digits at most keep the value at 99999 or below, so the sum cannot overflow.
    if (text.empty() || text.size() > 5)
        return 0;
    uint32_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return 0;
        value = value * 10 + static_cast<uint32_t>(c - L'0');
    }
    // "70000" passes the length test but gives 0 here, as "0" does; "00080" gives 80.
    return value >= 1 && value <= 65535 ? static_cast<uint16_t>(value) : 0;
}

// The button's enabled state is the only record of the lock; no separate flag has to be kept in
// step with it.
bool CDlgAddNVR::InputLocked() const { return !m_connect.IsWindowEnabled(); }

void CDlgAddNVR::LockInput(bool locked)
{
    m_connect.EnableWindow(locked ? FALSE : TRUE);
    for (CTsEditBase* edit : {&m_address, &m_port, &m_password})
        edit->SetReadOnly(locked ? TRUE : FALSE);
}

void CDlgAddNVR::SetStatus(const std::wstring& text, bool remember)
{
    m_status.SetText(text, 0);
    // Remembered text is what a reopened popup shows. It needs m_nvr set first; failures pass
    // false, as their NVR is on its way out.
    if (remember && m_nvr != nullptr)
        m_nvr->statusText = text;
    m_status.Invalidate();
}

void CDlgAddNVR::ShowConnectBalloon(const std::wstring& text) { ShowCtrlBalloon(&m_connect, text, true, 0); }

void CDlgAddNVR::FailAttempt(const std::wstring& status)
{
    // m_nvr is cleared before the hub is told, so a removal reported during AdoptUnicast fails the
    // test in OnIntraRemove and does not come back in here.
    CNVRCmdIntra* nvr = std::exchange(m_nvr, nullptr);
    m_transactionID = 0;
    if (pending_information.nvr == nvr)
        pending_information = {};
    if (nvr != nullptr)
        CNVRCommand::Instance().AdoptUnicast(nvr, 0);
    SetStatus(status, false);
    LockInput(false);
}

void CDlgAddNVR::OnOK()
{
    const std::wstring address = m_address.GetWindowText();
    if (!IsValidIP(address)) {
        ShowConnectBalloon(GetLangText(IDS_IP_INVALID));
        return;
    }
    m_address32 = TextToIP(address);
    m_port16 = ParsePort(m_port.GetWindowText());
    if (m_port16 == 0) {
        ShowConnectBalloon(GetLangText(IDS_PORT_INVALID));
        return;
    }
    // Nothing is held until this succeeds: the refusals above and a null result leave the input
    // open for correction.
    CNVRCmdIntra* nvr = CNVRCommand::Instance().ConnectByAddress(m_address32, m_port16);
    if (nvr == nullptr) {
        ShowConnectBalloon(GetLangText(IDS_CONNNVR_FAILED));
        return;
    }
    // Set before SetStatus, which stores the remembered text through m_nvr. The password kept on
    // the NVR below is what OnIntraConnectNVR logs in with.
    m_nvr = nvr;
    m_transactionID = 0;
    nvr->addressText = platform::EncodeCodePage(CP_ACP, address);
    nvr->portValue = m_port16;
    nvr->passwordText = platform::EncodeCodePage(CP_ACP, m_password.GetWindowText());
    SetStatus(FormatLangText(IDS_NVRCONNING, address), true);
    LockInput(true);
}

void CDlgAddNVR::OnIntraConnectNVR(int result, CNVRCmdIntra* intra)
{
    if (!IsValidWindow(this) || intra == nullptr || intra != m_nvr)
        return;
    if (result != 0) {
        // The hub gives the NVR up itself once it has told its listeners.
        m_nvr = nullptr;
        SetStatus(GetLangText(IDS_CONNNVR_FAILED), false);
        LockInput(false);
        return;
    }
    SetStatus(GetLangText(IDS_NVRAUTHPWD), true);
    // Kept in a local because m_nvr may already be cleared when a failed Login returns; the
    // comparison below then shows whether the NVR still has to be given up.
    CNVRCmdIntra* nvr = m_nvr;
    if (nvr->Login(nvr->passwordText))
        return;
    // The endpoint has reported the unsent login as refused already (and the hub has given the
    // NVR up); the popup takes input again instead of staying locked for the run.
    if (m_nvr == nvr) {
        CNVRCommand::Instance().AdoptUnicast(nvr, 0);
        m_nvr = nullptr;
    }
    LockInput(false);
    ShowConnectBalloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kOperateFailed)));
}

void CDlgAddNVR::OnIntraAuthPassword(int result, CNVRCmdIntra* intra)
{
    if (!IsValidWindow(this) || intra == nullptr || intra != m_nvr)
        return;
    if (result != 0) {
        m_nvr = nullptr;
        SetStatus(FormatLangNum(IDS_NVRAUTHPWD_FALIED, static_cast<uint32_t>(result)), false);
        LockInput(false);
        ShowConnectBalloon(FormatLangNum(IDS_LOGIN_AUTHERR, static_cast<uint32_t>(result)));
        return;
    }
    const EmptyRequest empty;
    m_transactionID = intra->SendCmd(50, &empty, AUTO);
    if (m_transactionID != 0) {
        pending_information = {intra, m_transactionID};
        return;
    }
    // Passing the current text leaves the status line as it is; the balloon gives the reason.
    FailAttempt(m_status.GetText());
    ShowConnectBalloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kOperateFailed)));
}

void CDlgAddNVR::OnIntraRemove(CNVRCmdIntra* intra)
{
    if (!IsValidWindow(this) || intra == nullptr || intra != m_nvr)
        return;
    // The NVR can go at any stage after the connection was started, so this ends the attempt
    // whatever it was waiting for.
    FailAttempt(GetLangText(IDS_CONNNVR_FAILED));
}

void CDlgAddNVR::OnCommandReply()
{
    if (!IsValidWindow(this) || m_nvr == nullptr || m_transactionID == 0)
        return;
    const NVRLastReply reply = CNVRCommand::Instance().LastReply;
    // The hub's notice carries no argument and may concern another NVR or request, so connection,
    // id and command must all match.
    if (reply.Connection != static_cast<CNVRCmdBase*>(m_nvr) || reply.TransactionID != m_transactionID ||
        reply.RequestCommandID != 50)
        return;
    // A request given up, an answer under another code or one that does not decode ends the
    // attempt: left waiting, the popup and the NVR it holds would stay locked for the run.
    if (reply.ReplyCommandID != 51) {
        FailAttempt(GetLangText(IDS_NO_RESPOND));
        return;
    }
    if (reply.Reply == nullptr) {
        FailAttempt(GetLangText(IDS_RESPOND_FORMAT_ERROR));
        return;
    }
    const auto* info = static_cast<const NVRSystemInfo*>(reply.Reply);
    if (info->Result != 0) {
        FailAttempt(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(info->Result)));
        return;
    }
    CNVRCmdIntra* nvr = std::exchange(m_nvr, nullptr);
    pending_information = {};
    m_transactionID = 0;
    // Starts from the existing record so that its other fields survive. The copy sizes are the
    // record's, so the reply's fields must be at least as long.
    NVRRecord record = *nvr->GetRecord();
    std::memcpy(record.Name, info->Name, sizeof record.Name);
    std::memcpy(record.Serial, info->Serial, sizeof record.Serial);
    nvr->SetRecord(record);
    nvr->SetPassword(nvr->passwordText);
    // 1 keeps the NVR, where 0 gives it up. Record and password are set first, so the NVR is
    // complete when adopted.
    CNVRCommand::Instance().AdoptUnicast(nvr, 1);
    EndDialog(IDOK);
}
