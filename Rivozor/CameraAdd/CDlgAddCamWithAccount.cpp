/*
 * A popup that asks for an account, a password and a directory server, and turns the server into
 * an address. OnInitDialog fills the combo box with the names CDServer knows; OnOK takes the box's
 * text, looks it up there again and converts the result with TextToIP. Only an entry that
 * CheckAccountEntry accepts reaches m_entry and ends the popup with IDOK.
 */
#include "CDlgAddCamWithAccount.h"

#include "CDServer.h"
#include "CamPopupLayout.h"
#include "LangText.h"
#include "TLib/IPv4Text.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

#include <vector>

namespace {

constexpr COLORREF kEditBorder = 0xB3A8A4;

// The height of the combo box, 112 to 260, includes its dropped list; the closed box takes up a
// single row. The kUnused edit has no WS_TABSTOP, so tabbing passes it by, and OnInitDialog hides
// it with its label.
const DialogItem kItems[] = {
    {CDlgAddCamWithAccount::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {292, 5, 312, 25}},
    {CDlgAddCamWithAccount::kAccountLabel, WC_STATICW, SS_LEFT, {20, 48, 120, 70}},
    {CDlgAddCamWithAccount::kAccount, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {125, 48, 300, 70}},
    {CDlgAddCamWithAccount::kPasswordLabel, WC_STATICW, SS_LEFT, {20, 80, 120, 102}},
    {CDlgAddCamWithAccount::kPassword, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {125, 80, 300, 102}},
    {CDlgAddCamWithAccount::kServerLabel, WC_STATICW, SS_LEFT, {20, 112, 120, 134}},
    {CDlgAddCamWithAccount::kServer, WC_COMBOBOXW,
     CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_TABSTOP, {125, 112, 300, 260}},
    {CDlgAddCamWithAccount::kUnusedLabel, WC_STATICW, SS_LEFT, {20, 144, 120, 166}},
    {CDlgAddCamWithAccount::kUnused, WC_EDITW, ES_AUTOHSCROLL, {125, 144, 300, 166}},
    {CDlgAddCamWithAccount::kAdd, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {120, 172, 200, 198}},
};
// Registers the template during static initialization, from the kItems above it.
const DialogTemplateRegistration kRegistration{{CDlgAddCamWithAccount::IDD, WS_POPUP, 0, {320, 210}, L"", kItems}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAddCamWithAccount, CDialogPopup)
    ON_BN_CLICKED(CDlgAddCamWithAccount::kAdd, &CDlgAddCamWithAccount::OnOK)
    ON_BN_CLICKED(CDlgAddCamWithAccount::kClose, &CDlgAddCamWithAccount::OnCancel)
END_MESSAGE_MAP()

CDlgAddCamWithAccount::CDlgAddCamWithAccount(CWnd* parent) : CDialogPopup(IDD, parent) {}

void CDlgAddCamWithAccount::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kAccountLabel, m_accountLabel);
    DDX_Control(dx, kAccount, m_account);
    DDX_Control(dx, kPasswordLabel, m_passwordLabel);
    DDX_Control(dx, kPassword, m_password);
    DDX_Control(dx, kServerLabel, m_serverLabel);
    DDX_Control(dx, kServer, m_server);
    DDX_Control(dx, kAdd, m_add);
    DDX_Control(dx, kClose, m_close);
    DDX_Control(dx, kUnusedLabel, m_unusedLabel);
    DDX_Control(dx, kUnused, m_unused);
}

BOOL CDlgAddCamWithAccount::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinButton(&m_add, 4, 1);
    SkinButton(&m_close, 3, 1);
    for (CTsStaticText* label : {&m_accountLabel, &m_passwordLabel, &m_serverLabel, &m_unusedLabel})
        SkinStatic(label);
    for (CTsEditBase* edit : {&m_account, &m_password, &m_unused})
        SkinEditEx(edit, kEditBorder);
    SkinComboBox(&m_server, 4, 1);
    campopup::MakePasswordBox(m_password);
    SetTitle(GetLangText(IDS_ADDCAM_ACC));
    m_add.SetText(GetLangText(IDS_ADD));
    m_unusedLabel.ShowWindow(SW_HIDE);
    m_unused.ShowWindow(SW_HIDE);
    std::vector<std::wstring> names;
    CDServer::Instance().GetNames(names);
    // Inserting at index i keeps the order GetNames gave, whatever the box's own sorting would be.
    for (size_t i = 0; i < names.size(); ++i)
        m_server.InsertString(static_cast<int>(i), names[i]);
    // With no known server nothing is selected, and the operator has to type an address.
    if (!names.empty())
        m_server.SetCurSel(0);
    m_account.SetWindowText(L"");
    m_password.SetWindowText(L"");
    // The caret starts in the first field, not on the caption's close button before it.
    m_account.SetFocus();
    return FALSE;
}

void CDlgAddCamWithAccount::OnOK()
{
    // The address starts as 0 and is filled in below, before the entry is checked.
    AccountEntry entry{m_account.GetWindowText(), m_password.GetWindowText(), 0};
    const std::wstring server = m_server.GetWindowText();
    // The text may be a listed name or a typed address. A name with a URL is replaced by that URL;
    // when the lookup gives an empty text, the typed text itself is converted.
    const std::wstring url = CDServer::Instance().GetUrlByName(server);
    entry.serverAddress = TextToIP(url.empty() ? server : url);
    if (const auto fault = CheckAccountEntry(entry)) {
        ShowCtrlBalloon(&m_add, fault->Text(), true, 0);
        return;
    }
    // Stored only after the check, so a refused or cancelled popup leaves GetEntry as it was.
    m_entry = entry;
    EndDialog(IDOK);
}
