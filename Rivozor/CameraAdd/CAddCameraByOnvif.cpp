/*
 * A popup that collects the account, password, name and device-service URL of one camera.
 * DoDataExchange ties the controls to members, then OnInitDialog skins them, closes the gap of a
 * hidden check box and fills in the starting texts. OnOK reads the edits once, has
 * CheckOnvifCameraEntry judge them and either shows a balloon and stays open or stores the entry
 * and ends with IDOK. The caller reads GetResult after that; until then it holds an empty entry.
 */
#include "CAddCameraByOnvif.h"

#include "CamPopupLayout.h"
#include "CNVRCameraList.h"
#include "CamEntryChecks.h"
#include "ui/dialog_template.h"

namespace {

// Each rectangle is left, top, right, bottom. The order of the rows is also the tab order, so the
// close button is the first tab stop.
const DialogItem kItems[] = {
    {CAddCameraByOnvif::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {292, 5, 312, 25}},
    {CAddCameraByOnvif::kAccountLabel, WC_STATICW, SS_LEFT, {20, 40, 120, 62}},
    {CAddCameraByOnvif::kAccount, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {125, 40, 300, 62}},
    {CAddCameraByOnvif::kPasswordLabel, WC_STATICW, SS_LEFT, {20, 67, 120, 89}},
    {CAddCameraByOnvif::kPassword, WC_EDITW, ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, {125, 67, 300, 89}},
    {CAddCameraByOnvif::kNameLabel, WC_STATICW, SS_LEFT, {20, 94, 120, 116}},
    {CAddCameraByOnvif::kName, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {125, 94, 300, 116}},
    {CAddCameraByOnvif::kUrlLabel, WC_STATICW, SS_LEFT, {20, 121, 120, 143}},
    {CAddCameraByOnvif::kUrl, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {125, 121, 300, 143}},
    {CAddCameraByOnvif::kOnvifType, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {125, 148, 300, 170}},
    {CAddCameraByOnvif::kAdd, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {120, 178, 200, 204}},
};
// Constructed during static initialization, so the template is registered without a call from
// elsewhere. kItems has to stand above it, since objects of one file are initialized in the order
// they are written.
const DialogTemplateRegistration kRegistration{{CAddCameraByOnvif::IDD, WS_POPUP, 0, {320, 210}, L"", kItems}};

// Without the check box the rows spread into its place.
constexpr int kRowShift = 5;

}  // namespace

BEGIN_MESSAGE_MAP(CAddCameraByOnvif, CDialogPopup)
    ON_BN_CLICKED(CAddCameraByOnvif::kAdd, &CAddCameraByOnvif::OnOK)
    ON_BN_CLICKED(CAddCameraByOnvif::kClose, &CAddCameraByOnvif::OnCancel)
END_MESSAGE_MAP()

CAddCameraByOnvif::CAddCameraByOnvif(CWnd* parent) : CDialogPopup(IDD, parent) {}

void CAddCameraByOnvif::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kOnvifType, m_onvifType);
    DDX_Control(dx, kClose, m_close);
    DDX_Control(dx, kAdd, m_add);
    DDX_Control(dx, kName, m_name);
    DDX_Control(dx, kNameLabel, m_nameLabel);
    DDX_Control(dx, kUrl, m_url);
    DDX_Control(dx, kUrlLabel, m_urlLabel);
    DDX_Control(dx, kPassword, m_password);
    DDX_Control(dx, kPasswordLabel, m_passwordLabel);
    DDX_Control(dx, kAccount, m_account);
    DDX_Control(dx, kAccountLabel, m_accountLabel);
}

// Joins the parts as they are, without a check: an empty host and port still give the scheme, a
// bare colon and the service path.
std::wstring CAddCameraByOnvif::FormatOnvifUrl(const std::wstring& host, const std::wstring& port)
{
    return L"http://" + host + L":" + port + L"/onvif/device_service";
}

BOOL CAddCameraByOnvif::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_add, 4, 1);
    for (CTsStaticText* label : {&m_accountLabel, &m_passwordLabel, &m_nameLabel, &m_urlLabel})
        SkinStatic(label);
    SkinCheckBox(&m_onvifType, 4, 2);
    for (CTsEditBase* edit : {&m_account, &m_password, &m_name, &m_url})
        SkinEditEx(edit, 0xB3A8A4);
    // The check box stays only for the levels 1 to 3. For 0 and for 4 upwards it is hidden and the
    // rows move.
    const uint8_t level = CNVRCameraList::Instance().CameraListLayout;
    if (level == 0 || level > 3) {
        m_onvifType.ShowWindow(SW_HIDE);
        const std::pair<CWnd*, CWnd*> rows[] = {
            {&m_accountLabel, &m_account}, {&m_passwordLabel, &m_password}, {&m_nameLabel, &m_name}, {&m_urlLabel, &m_url}};
        // The shift grows by kRowShift a row: account 0, password 5, name 10, URL 15. The label
        // and the edit of a row get the same shift, so they stay level. The Add button goes up by
        // 5 to meet them.
        int shift = 0;
        for (const auto& [label, edit] : rows) {
            OffsetChild(label, 0, shift);
            OffsetChild(edit, 0, shift);
            shift += kRowShift;
        }
        OffsetChild(&m_add, 0, -kRowShift);
    }
    campopup::MakePasswordBox(m_password);
    FillDefaults();
    // The caret starts in the first field, not on the caption's close button before it.
    m_account.SetFocus();
    // FALSE keeps the focus set above; TRUE would let the dialog manager give it to the first tab
    // stop.
    return FALSE;
}

// The edits are empty when the popup opens, so the URL is a template the operator completes.
void CAddCameraByOnvif::FillDefaults()
{
    m_name.SetWindowText(m_account.GetWindowText().c_str());
    m_url.SetWindowText(FormatOnvifUrl(m_account.GetWindowText(), m_password.GetWindowText()).c_str());
}

void CAddCameraByOnvif::OnOK()
{
    const OnvifCameraTexts texts{m_account.GetWindowText(), m_password.GetWindowText(), m_url.GetWindowText(),
                                 m_name.GetWindowText()};
    // A fault leaves the popup open with its texts, and m_result keeps its earlier value.
    if (const auto fault = CheckOnvifCameraEntry(texts)) {
        ShowCtrlBalloon(&m_add, fault->Text(), true, 0);
        return;
    }
    // Filled by position, in the order of OnvifCameraEntry: the URL comes before the name, unlike
    // on the screen. A hidden check box cannot be clicked, so it counts as unchecked unless code
    // sets it.
    m_result = {texts.account, texts.password, texts.url, texts.name, m_onvifType.GetCheck() != 0};
    EndDialog(IDOK);
}
