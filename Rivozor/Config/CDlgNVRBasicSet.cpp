/*
 * Lets the user rename an NVR and change its administrator password. OnSetActive fills the boxes
 * from the endpoint's record, and the two apply handlers check the input and send command 76
 * (name) or 82 (password). Each send leaves a transaction id behind, and OnCommandReply accepts
 * only a reply that carries a pending id from the same endpoint. The stored name, the record and
 * the endpoint's password change only after the NVR has reported success, so a refused request
 * leaves them as they were.
 */
#include "CDlgNVRBasicSet.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "CfgErrorText.h"
#include "LangText.h"
#include "NVRPageSinks.h"
#include "SystemCodecs.h"
#include "TLib/Base64.h"
#include "TLib/CodePages.h"
#include "platform/text/utf16.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <algorithm>
#include <cstring>

namespace {

enum : int {
    kNameLabel = 1107,
    kName = 1162,
    kPasswordLabel = 1166,
    kPassword = 1163,
    kConfirmLabel = 1172,
    kConfirm = 1175,
    kApply = 1136,
    kNameApply = 1135,
    kSeparator = 1309,
};

const DialogItem kItems[] = {
    {kNameLabel, WC_STATICW, SS_LEFT, {20, 10, 160, 32}},
    {kName, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {170, 10, 370, 32}},
    {kPasswordLabel, WC_STATICW, SS_LEFT, {20, 42, 160, 64}},
    {kPassword, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {170, 42, 370, 64}},
    {kConfirmLabel, WC_STATICW, SS_LEFT, {20, 74, 160, 96}},
    {kConfirm, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {170, 74, 370, 96}},
    {kApply, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {400, 70, 480, 96}},
    {kNameApply, WC_BUTTONW, BS_PUSHBUTTON, {400, 8, 480, 34}, true},
    {kSeparator, WC_STATICW, SS_LEFT, {0, 0, 880, 2}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRBasicSet::IDD, WS_CHILD, 0, {880, 110}, L"", kItems}};

// What the password boxes hold while the password is left as it is.
const std::wstring kUnchanged = L"********";
constexpr size_t kNameUnits = 20;
constexpr size_t kPasswordBytes = 40;
constexpr uint32_t kSendFailed = 1001;

// Upper-case letters and '*' are not in the set, so the mask in kUnchanged can never be a password
// that this page would send.
bool IsPasswordByte(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_'; }

template <size_t N>
std::string UpToZero(const uint8_t (&field)[N])
{
    // The search is bounded by the field's own size: a field filled to its last byte has no zero
    // and is taken whole.
    const void* end = std::memchr(field, 0, N);
    return std::string(reinterpret_cast<const char*>(field),
                       end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : N);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRBasicSet, CDialogChild)
    ON_BN_CLICKED(kApply, &CDlgNVRBasicSet::OnApply)
    ON_BN_CLICKED(kNameApply, &CDlgNVRBasicSet::OnNameApply)
    ON_EN_SETFOCUS(kPassword, &CDlgNVRBasicSet::OnPasswordFocus)
    ON_EN_SETFOCUS(kConfirm, &CDlgNVRBasicSet::OnConfirmFocus)
END_MESSAGE_MAP()

CDlgNVRBasicSet::CDlgNVRBasicSet(CWnd* parent) : CDialogChild(IDD, parent)
{
    // Registered before the window exists, so hub calls can arrive early; OnSetActive and
    // OnCommandReply therefore test the window first.
    AdviseNVRPage(this);
}

CDlgNVRBasicSet::~CDlgNVRBasicSet()
{
    UnadviseNVRPage(this);
}

void CDlgNVRBasicSet::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kNameLabel, m_nameLabel);
    DDX_Control(dx, kName, m_name);
    DDX_Control(dx, kPasswordLabel, m_passwordLabel);
    DDX_Control(dx, kPassword, m_password);
    DDX_Control(dx, kConfirmLabel, m_confirmLabel);
    DDX_Control(dx, kConfirm, m_confirm);
    DDX_Control(dx, kApply, m_apply);
    DDX_Control(dx, kNameApply, m_nameApply);
    DDX_Control(dx, kSeparator, m_separator);
}

BOOL CDlgNVRBasicSet::OnInitDialog()
{
    // The base call comes first: in MFC's scheme it runs DoDataExchange, which binds the controls
    // skinned below.
    CDialogChild::OnInitDialog();
    SkinButton(&m_apply, 4, 1);
    SkinButton(&m_nameApply, 4, 1);
    for (CTsStaticText* label : {&m_nameLabel, &m_passwordLabel, &m_confirmLabel, &m_separator})
        SkinStatic(label);
    for (CTsEditBase* edit : {&m_name, &m_password, &m_confirm})
        SkinEditEx(edit, 0xB3A8A4);
    m_password.SetPasswordChar(L'*');
    m_confirm.SetPasswordChar(L'*');
    return TRUE;
}

void CDlgNVRBasicSet::OnPasswordFocus()
{
    // With the whole mask selected, the first key typed replaces it instead of adding to the
    // asterisks.
    m_password.SetSel(0, -1);
}

void CDlgNVRBasicSet::OnConfirmFocus()
{
    m_confirm.SetSel(0, -1);
}

// OnSetActive stores the whole fixed-size field, zeros included, so the name is cut at the first
// zero here; without a zero the whole text is returned.
std::string CDlgNVRBasicSet::StoredName() const { return m_storedName.substr(0, m_storedName.find('\0')); }

void CDlgNVRBasicSet::OnSetActive()
{
    if (!IsValidWindow(this))
        return;
    CNVRCommand& hub = CNVRCommand::Instance();
    // Hiding leaves the pending ids alone, so a reply that comes while another page is active is
    // still handled.
    if (hub.ActivePage != 12) {
        ShowWindow(SW_HIDE);
        return;
    }
    ShowWindow(SW_SHOW);
    m_endpoint = hub.ActiveNVR;
    // Forgets requests sent before this activation: OnCommandReply drops transaction id 0, so a
    // late reply to one of them matches nothing.
    m_nameId = 0;
    m_passwordId = 0;
    m_password.SetWindowText(kUnchanged.c_str());
    m_confirm.SetWindowText(kUnchanged.c_str());
    if (m_endpoint == nullptr)
        return;
    const NVRRecord* record = m_endpoint->GetRecord();
    m_storedName.assign(reinterpret_cast<const char*>(record->Name), sizeof record->Name);
    m_name.SetWindowText(platform::DecodeCodePage(CP_UTF8, StoredName()).c_str());
}

bool CDlgNVRBasicSet::CheckName(CWnd* anchor, std::string& name)
{
    const std::wstring text = m_name.GetWindowText();
    if (text.empty()) {
        ShowBalloon(anchor, GetLangText(IDS_NAME_EMPTY));
        return false;
    }
    if (platform::Utf16Length(text) > kNameUnits) {
        ShowBalloon(anchor, FormatLangText(IDS_NAMELEN_INVALID, std::to_wstring(kNameUnits)));
        return false;
    }
    name = platform::EncodeCodePage(CP_UTF8, text);
    return true;
}

bool CDlgNVRBasicSet::SendName(const std::string& name, CWnd* anchor)
{
    // Zero-filled, so a name shorter than the field is followed by zeros, and UpToZero can read it
    // back when the reply comes.
    SetNVRNameRequest request{};
    // A UTF-8 name of 20 units takes at most 80 bytes: the field keeps what fits.
    std::memcpy(request.Bytes, name.data(), std::min(name.size(), sizeof request.Bytes));
    // An id of 0 means that nothing is pending, whether there is no endpoint or SendCmd returned
    // 0.
    m_nameId = m_endpoint != nullptr ? m_endpoint->SendCmd(76, &request, AUTO) : 0;
    m_nameApply.EnableWindow(FALSE);
    if (m_nameId == 0) {
        ShowBalloon(anchor, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kSendFailed)));
        return false;
    }
    return true;
}

void CDlgNVRBasicSet::OnApply()
{
    std::string name;
    if (!CheckName(&m_name, name))
        return;
    const bool nameChanged = name != StoredName();
    const std::wstring password = m_password.GetWindowText();
    if (password.empty()) {
        ShowBalloon(&m_apply, GetLangText(IDS_PWD_EMPTY_DENY));
        return;
    }
    // Both boxes start with the same mask, so editing only one of them is caught here.
    if (password != m_confirm.GetWindowText()) {
        ShowBalloon(&m_apply, GetLangText(IDS_PASSWORD_UNEQUAL));
        return;
    }
    const bool passwordChanged = password != kUnchanged;
    const std::string bytes = ToString(password);
    if (passwordChanged) {
        if (bytes.size() > kPasswordBytes) {
            ShowBalloon(&m_apply, FormatLangText(IDS_PWDLEN_INVALID, std::to_wstring(kPasswordBytes)));
            return;
        }
        // Tested on the converted bytes, the same ones that are encoded and sent.
        if (!std::all_of(bytes.begin(), bytes.end(), [](char c) { return IsPasswordByte(static_cast<unsigned char>(c)); })) {
            ShowBalloon(&m_apply, GetLangText(IDS_PWD_ILLEGALA));
            return;
        }
    }
    if (!nameChanged && !passwordChanged) {
        ShowBalloon(&m_apply, GetLangText(IDS_NO_MODIFY));
        return;
    }
    // The result is not needed: SendName reports its own failure, and a password change still goes
    // out.
    if (nameChanged)
        SendName(name, &m_apply);
    if (!passwordChanged)
        return;
    ModifyAdminPWDRequest request{};
    // Base64 turns every three bytes into four characters, so the longest password accepted, 40
    // bytes, becomes 56.
    const std::string base64 = Base64EncodeString(bytes);
    std::memcpy(request.Bytes, base64.data(), std::min(base64.size(), sizeof request.Bytes));
    // Kept apart from the edit box, whose text the user may change before the reply arrives.
    m_sentPassword = bytes;
    m_passwordId = m_endpoint != nullptr ? m_endpoint->SendCmd(82, &request, AUTO) : 0;
    if (m_passwordId == 0) {
        m_sentPassword.clear();
        ShowBalloon(&m_apply, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(kSendFailed)));
    }
}

void CDlgNVRBasicSet::OnNameApply()
{
    std::string name;
    if (!CheckName(&m_nameApply, name))
        return;
    if (name == StoredName()) {
        ShowBalloon(&m_nameApply, GetLangText(IDS_NO_MODIFY));
        return;
    }
    SendName(name, &m_nameApply);
}

void CDlgNVRBasicSet::OnCommandReply()
{
    if (!IsValidWindow(this))
        return;
    CNVRCommand& hub = CNVRCommand::Instance();
    const NVRLastReply reply = hub.LastReply;
    // The null test matters when the page has no endpoint, as two null pointers would compare
    // equal; the zero test keeps a reply from matching an id that is not pending.
    if (reply.Connection == nullptr || reply.Connection != m_endpoint || reply.TransactionID == 0)
        return;
    const auto* result = static_cast<const ResultReply*>(reply.Reply);
    if (reply.TransactionID == m_nameId && reply.RequestCommandID == 76) {
        m_nameId = 0;
        if (reply.ReplyCommandID != 77 || result == nullptr) {
            ShowBalloon(&m_nameApply, GetLangText(IDS_RESPOND_FORMAT_ERROR));
        } else if (result->Result != 0) {
            ShowBalloon(&m_apply, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result->Result)));
        } else {
            // The new name is taken from the request kept with the reply, not from the edit box,
            // which may have been edited since.
            const auto* kept = static_cast<const SetNVRNameRequest*>(reply.KeptRequest);
            m_storedName = UpToZero(kept->Bytes);
            m_name.SetWindowText(platform::DecodeCodePage(CP_UTF8, m_storedName).c_str());
            // A copy of the record is changed and written back, which preserves its other fields.
            // The copy below reads sizeof record.Name bytes, so the request's field must be at
            // least that long.
            NVRRecord record = *m_endpoint->GetRecord();
            std::memcpy(record.Name, kept->Bytes, sizeof record.Name);
            m_endpoint->SetRecord(record);
            // Sent after SetRecord, so that a listener reading the record finds the new name.
            hub.NotifySystemInfo();
            // When both changes were sent and the name is answered first, the password's reply
            // still has to come and reports the outcome, so success is not announced twice.
            if (m_passwordId == 0)
                ShowBalloon(&m_apply, GetLangText(IDS_APPLY_SUCCESS));
        }
        m_nameApply.EnableWindow(TRUE);
        return;
    }
    if (reply.TransactionID == m_passwordId && reply.RequestCommandID == 82) {
        m_passwordId = 0;
        if (reply.ReplyCommandID != 83 || result == nullptr) {
            ShowBalloon(&m_apply, GetLangText(IDS_RESPOND_FORMAT_ERROR));
        } else if (result->Result != 0) {
            ShowBalloon(&m_apply, FormatLangText(IDS_APPLY_FAILED, GetCfgErrorText(result->Result)));
        } else {
            // The endpoint logs in again after a reconnection and signs firmware uploads with
            // its stored password: it must be the one the NVR now holds.
            m_endpoint->SetPassword(m_sentPassword);
            // Back to the mask, so that the next apply does not see the password just set as
            // another change.
            m_password.SetWindowText(kUnchanged.c_str());
            m_confirm.SetWindowText(kUnchanged.c_str());
            ShowBalloon(&m_apply, GetLangText(IDS_APPLY_SUCCESS));
        }
        // Dropped after success and failure alike, since no request needs it any more.
        m_sentPassword.clear();
        m_apply.EnableWindow(TRUE);
    }
}
