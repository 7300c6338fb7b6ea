/*
 * A popup for one camera given by address and port, which can also ask the active NVR for the
 * camera's name and serial. OnGetSerial sends a connect request and keeps its transaction ID in
 * m_pendingId; the answer comes later through OnCommandReply, which picks out the reply to that
 * request and hands it to ApplyConnectReply. The answer only fills edits, and the operator can
 * still change them. OnOK reads all the edits anew, so it works the same with or without an
 * answer.
 */
#include "CDlgAddCamWithIP.h"

#include "CamPopupLayout.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CameraConfigCodecs.h"
#include "CfgErrorText.h"
#include "GroupWrites.h"
#include "LangText.h"
#include "TLib/Base64.h"
#include "TLib/CodePages.h"
#include "TLib/IPv4Text.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <cstring>

namespace {

// A camera's connection failure s is reported as the configuration error s + 31 (2: no camera
// answered, 3: wrong password).
constexpr uint32_t kConnectErrorBase = 31;
// The request and the reply that belongs to it; ApplyConnectReply accepts no other pair.
constexpr uint16_t kConnectCommand = 86;
constexpr uint16_t kConnectReply = 87;

const DialogItem kItems[] = {
    {CDlgAddCamWithIP::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {292, 5, 312, 25}},
    {CDlgAddCamWithIP::kIPLabel, WC_STATICW, SS_LEFT, {20, 40, 120, 62}},
    {CDlgAddCamWithIP::kIP, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {125, 40, 300, 62}},
    {CDlgAddCamWithIP::kPortLabel, WC_STATICW, SS_LEFT, {20, 67, 120, 89}},
    {CDlgAddCamWithIP::kPort, WC_EDITW, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP, {125, 67, 300, 89}},
    {CDlgAddCamWithIP::kPasswordLabel, WC_STATICW, SS_LEFT, {20, 94, 120, 116}},
    {CDlgAddCamWithIP::kPassword, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {125, 94, 300, 116}},
    {CDlgAddCamWithIP::kNameLabel, WC_STATICW, SS_LEFT, {20, 121, 120, 143}},
    {CDlgAddCamWithIP::kName, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {125, 121, 300, 143}},
    {CDlgAddCamWithIP::kSerialLabel, WC_STATICW, SS_LEFT, {20, 148, 120, 170}},
    {CDlgAddCamWithIP::kSerial, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {125, 148, 300, 170}},
    {CDlgAddCamWithIP::kGet, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {60, 178, 140, 204}},
    {CDlgAddCamWithIP::kAdd, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {180, 178, 260, 204}},
};
// Registers the template during static initialization, from the kItems above it.
const DialogTemplateRegistration kRegistration{{CDlgAddCamWithIP::IDD, WS_POPUP, 0, {320, 210}, L"", kItems}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAddCamWithIP, CDialogPopup)
    ON_BN_CLICKED(CDlgAddCamWithIP::kAdd, &CDlgAddCamWithIP::OnOK)
    ON_BN_CLICKED(CDlgAddCamWithIP::kClose, &CDlgAddCamWithIP::OnCancel)
    ON_BN_CLICKED(CDlgAddCamWithIP::kGet, &CDlgAddCamWithIP::OnGetSerial)
END_MESSAGE_MAP()

CDlgAddCamWithIP::CDlgAddCamWithIP(int mode, CWnd* parent) : CDialogPopup(IDD, parent), m_mode(mode)
{
    // The sink is attached from construction to destruction, which is longer than the window
    // exists. OnCommandReply therefore tests for a valid window before it touches a control.
    CNVRCommand::Instance().Advise<CNVRCommandSink>(this);
}

// Detached here, so a reply that comes after the popup closed reaches nothing.
CDlgAddCamWithIP::~CDlgAddCamWithIP()
{
    CNVRCommand::Instance().Unadvise<CNVRCommandSink>(this);
}

void CDlgAddCamWithIP::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kGet, m_get);
    DDX_Control(dx, kClose, m_close);
    DDX_Control(dx, kAdd, m_add);
    DDX_Control(dx, kName, m_name);
    DDX_Control(dx, kNameLabel, m_nameLabel);
    DDX_Control(dx, kSerial, m_serial);
    DDX_Control(dx, kSerialLabel, m_serialLabel);
    DDX_Control(dx, kPassword, m_password);
    DDX_Control(dx, kPasswordLabel, m_passwordLabel);
    DDX_Control(dx, kPort, m_port);
    DDX_Control(dx, kPortLabel, m_portLabel);
    DDX_Control(dx, kIP, m_ip);
    DDX_Control(dx, kIPLabel, m_ipLabel);
}

BOOL CDlgAddCamWithIP::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_get, 4, 1);
    SkinButton(&m_add, 4, 1);
    for (CTsStaticText* label : {&m_nameLabel, &m_serialLabel, &m_passwordLabel, &m_portLabel, &m_ipLabel})
        SkinStatic(label);
    for (CTsEditBase* edit : {&m_name, &m_serial, &m_password, &m_port, &m_ip})
        SkinEditEx(edit, 0xB3A8A4);
    campopup::MakePasswordBox(m_password);
    // The mode changes only the title and the text of the Add button. The checks and the entry are
    // the same for adding and deleting.
    SetTitle(GetLangText(m_mode == 0 ? IDS_ADDCAM_IPPORT : IDS_ADDCAM_ACCDEL));
    m_add.SetText(GetLangText(m_mode == 0 ? IDS_ADD : IDS_DELETE));
    m_ip.SetWindowText(L"");
    // The port is the one edit that starts filled.
    m_port.SetWindowText(std::to_wstring(kDefaultPort).c_str());
    m_name.SetWindowText(L"");
    m_password.SetWindowText(L"");
    m_serial.SetWindowText(L"");
    // The caret starts in the first field, not on the caption's close button before it.
    m_ip.SetFocus();
    return FALSE;
}

// One reading of all the edits, so that the check and the use after it see the same texts. The
// order is that of IPCameraTexts, filled by position.
IPCameraTexts CDlgAddCamWithIP::Texts() const
{
    return {m_ip.GetWindowText(), m_port.GetWindowText(), m_name.GetWindowText(), m_password.GetWindowText(),
            m_serial.GetWindowText()};
}

void CDlgAddCamWithIP::OnOK()
{
    const IPCameraTexts texts = Texts();
    if (const auto fault = CheckIPCameraEntry(texts)) {
        // A fault without a text key keeps the popup open without a balloon.
        if (!fault->key.empty())
            ShowCtrlBalloon(&m_add, fault->Text(), true, 0);
        return;
    }
    // Dereferencing the port relies on the check above having refused a text that ReadCamPort
    // cannot read, so the check has to stay first.
    m_entry = {texts.ip, *ReadCamPort(texts.port), texts.name, texts.password, texts.serial};
    EndDialog(IDOK);
}

void CDlgAddCamWithIP::OnGetSerial()
{
    const IPCameraTexts texts = Texts();
    // A check of its own, apart from the one in OnOK: here the texts only have to do for
    // connecting to the camera.
    if (const auto fault = CheckIPCameraConnect(texts)) {
        ShowCtrlBalloon(&m_get, fault->Text(), true, 0);
        return;
    }
    // Zeroed first, so the bytes of the password field behind the copied text are zero.
    ConnectCameraRequest request{};
    request.IP = TextToIP(texts.ip);
    request.Port = *ReadCamPort(texts.port);
    // 40 bytes encode to 56 characters: the field always keeps a terminating zero.
    const std::string password = Base64EncodeString(ToString(texts.password));
    // The length is cut to the field, so a longer text would lose its end rather than run into
    // what follows.
    std::memcpy(request.Password, password.data(), std::min(password.size(), sizeof request.Password));
    CNVRCommand& hub = CNVRCommand::Instance();
    // No active NVR and a failed send both give 0 and end in the same balloon. 0 is thus never the
    // ID of a waiting request, and m_pendingId can use it for none.
    const uint16_t id = hub.ActiveNVR == nullptr ? 0 : hub.ActiveNVR->SendCmd(kConnectCommand, &request, AUTO);
    if (id == 0) {
        ShowCtrlBalloon(&m_get, ApplyFailedText(kOperateFailed), true, 0);
        return;
    }
    // A second press overwrites the ID, so only the reply to the latest request is taken.
    m_pendingId = id;
}

void CDlgAddCamWithIP::OnCommandReply()
{
    const CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply& reply = hub.LastReply;
    // The ID alone is not enough. The reply must also come from the NVR that is active now, and
    // the null test keeps a reply without a connection from matching when no NVR is active. A
    // reply that fails a test leaves m_pendingId waiting.
    if (!IsValidWindow(this) || m_pendingId == 0 || reply.Connection == nullptr ||
        reply.Connection != hub.ActiveNVR || reply.TransactionID != m_pendingId)
        return;
    // Cleared before the reply is used, so the same request is not answered twice; after an error
    // the operator has to press the button again.
    m_pendingId = 0;
    ApplyConnectReply(reply);
}

void CDlgAddCamWithIP::ApplyConnectReply(const NVRLastReply& reply)
{
    // Tested before Reply is cast, since the cast is right only for this pair of commands.
    if (reply.RequestCommandID != kConnectCommand || reply.ReplyCommandID != kConnectReply) {
        ShowCtrlBalloon(&m_get, GetLangText(IDS_NO_RESPOND), true, 0);
        return;
    }
    const auto* answer = static_cast<const ConnectCameraReply*>(reply.Reply);
    // The commands match but there is no decoded answer, which is reported as a format error.
    if (answer == nullptr) {
        ShowCtrlBalloon(&m_get, GetLangText(IDS_RESPOND_FORMAT_ERROR), true, 0);
        return;
    }
    if (answer->Result != 0) {
        // For example, Result 3, a wrong password, is looked up as error 34. The name and the
        // serial stay as they were.
        ShowCtrlBalloon(&m_get, ApplyFailedText(answer->Result + kConnectErrorBase), true, 0);
        return;
    }
    m_name.SetWindowText(Utf8ToWide(std::string(reinterpret_cast<const char*>(answer->Name), answer->NameLength)).c_str());
    // The name comes with its length, but the serial ends at its first zero. One that fills the
    // field has no zero, so strnlen stops at the field's size.
    const auto* serial = reinterpret_cast<const char*>(answer->Serial);
    m_serial.SetWindowText(Utf8ToWide(std::string(serial, strnlen(serial, sizeof answer->Serial))).c_str());
}
