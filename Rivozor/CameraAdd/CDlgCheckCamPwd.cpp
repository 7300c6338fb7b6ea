/*
 * A popup that asks for a camera's password and tests it locally with CheckCamPassword, using the
 * check value and key given to the constructor. A wrong password shows a balloon and keeps the
 * popup open for another try.
 */
#include "CDlgCheckCamPwd.h"

#include "CamPasswordCheck.h"
#include "CamPopupLayout.h"
#include "LangText.h"
#include "platform/text/codepage.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

namespace {

const DialogItem kItems[] = {
    {campopup::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {292, 5, 312, 25}},
    {campopup::kNameLabel, WC_STATICW, SS_LEFT, {20, 60, 130, 82}},
    {campopup::kName, WC_STATICW, SS_LEFT, {135, 60, 300, 82}},
    {campopup::kPasswordLabel, WC_STATICW, SS_LEFT, {20, 100, 130, 122}},
    {campopup::kPassword, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {135, 100, 300, 122}},
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {60, 168, 140, 194}},
    {IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {180, 168, 260, 194}},
};
const DialogTemplateRegistration kRegistration{{CDlgCheckCamPwd::IDD, WS_POPUP, 0, {320, 210}, L"", kItems}};

}  // namespace

CDlgCheckCamPwd::CDlgCheckCamPwd(std::string name, std::string checkValue, std::string checkKey, CWnd* parent)
    : CamCredentialPopup(IDD, std::move(name), parent), m_checkValue(std::move(checkValue)), m_checkKey(std::move(checkKey))
{
}

void CDlgCheckCamPwd::OnOK()
{
    // The check works on bytes, so the text is converted to the ANSI code page first. The same
    // bytes are what GetPassword returns.
    const std::string typed = platform::EncodeCodePage(CP_ACP, m_passwordEdit.GetWindowText());
    if (!CheckCamPassword(typed, m_checkValue, m_checkKey)) {
        ShowCtrlBalloon(&m_ok, GetLangText(IDS_CAMPWD_CHECK_FAILED), true, 0);
        return;
    }
    // Stored only once the check has passed.
    m_password = typed;
    EndDialog(IDOK);
}
