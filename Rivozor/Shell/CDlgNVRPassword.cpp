/*
 * Asks for the password of an NVR the caller already has and logs in over its connection. OnOK
 * only sends the login; the outcome arrives through the hub, and a refused or unanswered one
 * leaves the popup open for another try. When the caller wants the device code, a successful login
 * is followed by a system-information request, and the popup closes with IDOK once the code is
 * stored. The forgotten-password button sends a request whose answer appears in a row hidden until
 * then. Both requests share m_transactionID, so only the latest one's answer counts.
 */
#include "CDlgNVRPassword.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CfgErrorText.h"
#include "FixedFieldFormat.h"
#include "LangText.h"
#include "LoginCodecs.h"
#include "MainWndMgr.h"
#include "NVRDisplayText.h"
#include "SystemCodecs.h"
#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <cstring>

namespace {

enum : int {
    kNameLabel = 1203,
    kName = 1204,
    kPasswordLabel = 1202,
    kPassword = 1201,
    kCodeLabel = 1206,
    kCode = 1205,
    kForgot = 1319,
    kClose = 1105,
};

const DialogItem kItems[] = {
    {kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {292, 5, 312, 25}},
    {kNameLabel, WC_STATICW, SS_LEFT, {20, 44, 130, 66}},
    {kName, WC_STATICW, SS_LEFT, {135, 44, 300, 66}},
    {kPasswordLabel, WC_STATICW, SS_LEFT, {20, 72, 130, 94}},
    {kPassword, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {135, 72, 300, 94}},
    {kCodeLabel, WC_STATICW, SS_LEFT, {20, 100, 130, 122}, true},
    {kCode, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY, {135, 100, 300, 122}, true},
    {kForgot, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {135, 128, 300, 148}},
    // Room below OK and Cancel for the move that the verification code's row makes.
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {60, 156, 140, 182}},
    {IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {180, 156, 260, 182}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRPassword::IDD, WS_POPUP, 0, {320, 210}, L"", kItems}};

// By the template's numbers OK and Cancel move from 156-182 to 176-202, still inside the height of
// 210.
constexpr int kCodeRowShift = 20;
constexpr uint32_t kOperateFailed = 1001;
// Shown for a refused login whatever result the callback carries.
constexpr uint32_t kLoginRefused = 1004;
constexpr uint16_t kLoginRequest = 1;
constexpr uint16_t kChallengeResponse = 3;
// The reply code of a request the endpoint gave up unanswered.
constexpr uint16_t kGivenUp = 0;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRPassword, CDialogPopup)
    ON_BN_CLICKED(kForgot, &CDlgNVRPassword::OnForgotPassword)
    ON_BN_CLICKED(kClose, &CDlgNVRPassword::OnCancel)
END_MESSAGE_MAP()

CDlgNVRPassword::CDlgNVRPassword(CNVRCmdIntra* nvr, bool fetchDeviceCode, CWnd* parent)
    : CDialogPopup(IDD, parent), m_nvr(nvr), m_fetchDeviceCode(fetchDeviceCode)
{
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Advise<CNVRIntraRemoveSink>(this);
    hub.Advise<CNVRCommandSink>(this);
    hub.Advise<CNVRIntraAuthPasswordSink>(this);
}

CDlgNVRPassword::~CDlgNVRPassword()
{
    // Each Advise of the constructor needs its Unadvise, or the hub would call a destroyed popup.
    // The NVR is not owned and is left alone.
    CNVRCommand& hub = CNVRCommand::Instance();
    hub.Unadvise<CNVRIntraRemoveSink>(this);
    hub.Unadvise<CNVRCommandSink>(this);
    hub.Unadvise<CNVRIntraAuthPasswordSink>(this);
}

void CDlgNVRPassword::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kNameLabel, m_nameLabel);
    DDX_Control(dx, kName, m_name);
    DDX_Control(dx, kPasswordLabel, m_passwordLabel);
    DDX_Control(dx, kPassword, m_password);
    DDX_Control(dx, kCodeLabel, m_codeLabel);
    DDX_Control(dx, kCode, m_code);
    DDX_Control(dx, kForgot, m_forgot);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, kClose, m_close);
}

BOOL CDlgNVRPassword::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    // Without an NVR there is nothing to log in to, and the code below reads its record, so the
    // popup closes as cancelled.
    if (m_nvr == nullptr) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_forgot, 3, 1);
    SkinButton(&m_ok, 4, 1);
    SkinButton(&m_cancel, 4, 1);
    for (CTsStaticText* label : {&m_nameLabel, &m_name, &m_passwordLabel, &m_codeLabel})
        SkinStatic(label);
    for (CTsEditBase* edit : {&m_password, &m_code})
        SkinEditEx(edit, 0xB3A8A4);
    ApplyCtrlTips(&m_code);
    // Hidden until a code arrives; OnCommandReply takes the field's visibility as the sign that
    // the row has not been opened yet.
    m_codeLabel.ShowWindow(SW_HIDE);
    m_code.ShowWindow(SW_HIDE);
    m_name.SetText(platform::ShownNameText(FieldText(m_nvr->GetRecord()->Name)), 0);
    m_password.SetPasswordChar(L'*');
    m_password.SetWindowText(L"");
    m_password.SetFocus();
    return FALSE;
}

void CDlgNVRPassword::ShowOkBalloon(const std::wstring& text) { ShowCtrlBalloon(&m_ok, text, true, 0); }

void CDlgNVRPassword::OnOK()
{
    if (m_nvr == nullptr) {
        EndDialog(IDCANCEL);
        return;
    }
    // The result is not tested: a login that could not be sent is reported as refused through
    // OnIntraAuthPassword. The popup stays open until an answer closes it.
    m_nvr->Login(platform::EncodeCodePage(CP_ACP, m_password.GetWindowText()));
}

void CDlgNVRPassword::OnForgotPassword()
{
    if (m_nvr == nullptr) {
        EndDialog(IDCANCEL);
        return;
    }
    // Zeroed first, so the bytes after the five copied characters stay zero; no terminator is
    // copied.
    NVRUserField user{};
    std::memcpy(user.Bytes, "admin", 5);
    // Replaces the id of any earlier request, whose late answer then no longer matches in
    // OnCommandReply.
    m_transactionID = m_nvr->SendCmd(92, &user, AUTO);
    if (m_transactionID == 0)
        ShowOkBalloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kOperateFailed)));
}

void CDlgNVRPassword::OnIntraRemove(CNVRCmdIntra* intra)
{
    // The popup stays open, but the next press of OK or of the forgotten-password button finds no
    // NVR and closes it as cancelled.
    if (IsValidWindow(this) && intra == m_nvr)
        m_nvr = nullptr;
}

void CDlgNVRPassword::OnIntraAuthPassword(int result, CNVRCmdIntra* intra)
{
    if (!IsValidWindow(this) || intra == nullptr || intra != m_nvr)
        return;
    if (result != 0) {
        ShowOkBalloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kLoginRefused)));
        return;
    }
    // Without the device code to fetch, the login alone completes the popup; otherwise it stays
    // open until OnCommandReply has the code.
    if (!m_fetchDeviceCode) {
        EndDialog(IDOK);
        return;
    }
    const EmptyRequest empty;
    m_transactionID = m_nvr->SendCmd(50, &empty, AUTO);
    if (m_transactionID == 0)
        ShowOkBalloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kOperateFailed)));
}

void CDlgNVRPassword::OnCommandReply()
{
    if (!IsValidWindow(this) || m_nvr == nullptr)
        return;
    const NVRLastReply reply = CNVRCommand::Instance().LastReply;
    // An id of 0 is turned away here because m_transactionID is 0 while no request is out, and the
    // two would match below.
    if (reply.Connection != static_cast<CNVRCmdBase*>(m_nvr) || reply.TransactionID == 0)
        return;
    // The popup keeps no id for the login, so the NVR is asked for it. A login can go unanswered
    // at either of its two requests.
    const bool loginStep = (reply.RequestCommandID == kLoginRequest || reply.RequestCommandID == kChallengeResponse) &&
                           reply.TransactionID == m_nvr->GetLoginTransaction();
    // The NVR never answered this popup's login or request: say so, and leave OK to try again.
    if (reply.Reply == nullptr && reply.ReplyCommandID == kGivenUp &&
        (loginStep || reply.TransactionID == m_transactionID)) {
        // Only the popup's own request is forgotten; a login given up leaves the id of another
        // request still waiting.
        if (reply.TransactionID == m_transactionID)
            m_transactionID = 0;
        ShowOkBalloon(GetLangText(IDS_NO_RESPOND));
        return;
    }
    // From here the reply must answer the latest request and have a body, as the branches below
    // cast it by its command codes.
    if (reply.TransactionID != m_transactionID || reply.Reply == nullptr)
        return;
    if (reply.RequestCommandID == 92 && reply.ReplyCommandID == 93) {
        const auto* code = static_cast<const ForgetPasswordReply*>(reply.Reply);
        // Eight bytes with no terminator: the text is at most eight characters.
        const std::string text = FieldText(code->Bytes);
        // Only read (and read out to whoever resets the password): the NVR's text by the rule
        // for outside names, so that no mark in it reorders or hides what it says.
        m_code.SetWindowText(platform::ShownNameText(platform::DecodeCodePage(CP_ACP, text)).c_str());
        // Only the first code opens the row. A second one just replaces the text; moving the
        // buttons again would put them at 196-222, past the popup's height of 210.
        if (!m_code.IsWindowVisible()) {
            m_codeLabel.ShowWindow(SW_SHOW);
            m_code.ShowWindow(SW_SHOW);
            OffsetChild(&m_ok, 0, kCodeRowShift);
            OffsetChild(&m_cancel, 0, kCodeRowShift);
        }
        return;
    }
    // The device code comes only from a system-information reply; any other answer under the
    // kept id is not one.
    if (reply.RequestCommandID != 50 || reply.ReplyCommandID != 51)
        return;
    const auto* info = static_cast<const NVRSystemInfo*>(reply.Reply);
    // The popup stays open after the balloon; pressing OK logs in again and, on success, repeats
    // the request.
    if (info->Result != 0) {
        ShowOkBalloon(FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(info->Result)));
        return;
    }
    // An answer may come in segments, and only the last one completes it: with a total of 3, any
    // index but 3 returns. The id is kept until then so that the last segment still matches.
    if (reply.SegmentIndex != reply.SegmentTotal)
        return;
    m_transactionID = 0;
    // Built with an explicit length, so the whole field is taken, zero bytes included, and no
    // terminator is needed. Stored before the popup closes, so the caller finds it on IDOK.
    m_nvr->SetDeviceCode(std::string(reinterpret_cast<const char*>(info->DeviceCode), sizeof info->DeviceCode));
    EndDialog(IDOK);
}
