/*
 * A popup that takes an account and a password and hands them out in the form the add request
 * uses. OnOK encodes each text, measures it in bytes and refuses one that is too long; GetResult
 * then returns the stored pair.
 */
#include "CDlgInputCamAccount.h"

#include "CamPopupLayout.h"
#include "LangText.h"
#include "TLib/Base64.h"
#include "platform/text/codepage.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

namespace {

// What the add request has room for.
constexpr size_t kAccountBytes = 20;
// Counted before the Base64 step: 40 bytes become 56 characters.
constexpr size_t kPasswordBytes = 40;

const DialogItem kItems[] = {
    {campopup::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {292, 5, 312, 25}},
    {campopup::kNameLabel, WC_STATICW, SS_LEFT, {20, 48, 130, 70}},
    {campopup::kName, WC_STATICW, SS_LEFT, {135, 48, 300, 70}},
    {campopup::kAccountLabel, WC_STATICW, SS_LEFT, {20, 84, 130, 106}},
    {campopup::kAccount, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {135, 84, 300, 106}},
    {campopup::kPasswordLabel, WC_STATICW, SS_LEFT, {20, 120, 130, 142}},
    {campopup::kPassword, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {135, 120, 300, 142}},
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {60, 168, 140, 194}},
    {IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {180, 168, 260, 194}},
};
const DialogTemplateRegistration kRegistration{{CDlgInputCamAccount::IDD, WS_POPUP, 0, {320, 210}, L"", kItems}};

}  // namespace

CDlgInputCamAccount::CDlgInputCamAccount(std::string name, CWnd* parent) : CamCredentialPopup(IDD, std::move(name), parent) {}

void CDlgInputCamAccount::DoDataExchange(CDataExchange* dx)
{
    CamCredentialPopup::DoDataExchange(dx);
    DDX_Control(dx, campopup::kAccountLabel, m_accountLabel);
    DDX_Control(dx, campopup::kAccount, m_accountEdit);
}

BOOL CDlgInputCamAccount::OnInitDialog()
{
    CamCredentialPopup::OnInitDialog();
    campopup::Skin(*this, {}, {&m_accountLabel}, {&m_accountEdit});
    // Set after the base class has done its own set-up, so this focus is the last one, and FALSE
    // keeps it.
    m_accountEdit.SetFocus();
    return FALSE;
}

void CDlgInputCamAccount::OnOK()
{
    const std::string account = platform::EncodeCodePage(CP_UTF8, m_accountEdit.GetWindowText());
    // The limit is in UTF-8 bytes, not characters: ten Cyrillic letters take 20 bytes and fit,
    // eleven take 22 and are refused.
    if (account.size() > kAccountBytes) {
        ShowCtrlBalloon(&m_ok, GetLangText(IDS_ACCOUNT_TOO_LONG), true, 0);
        return;
    }
    const std::string password = platform::EncodeCodePage(CP_ACP, m_passwordEdit.GetWindowText());
    if (password.size() > kPasswordBytes) {
        ShowCtrlBalloon(&m_ok, GetLangText(IDS_PASSWORD_TOO_LONG), true, 0);
        return;
    }
    // Both members are set only after both checks, so a refusal never leaves a new account beside
    // an old password.
    m_account = account;
    m_password = Base64EncodeString(password);
    EndDialog(IDOK);
}

void CDlgInputCamAccount::GetResult(std::string& account, std::string& password) const
{
    account = m_account;
    password = m_password;
}
