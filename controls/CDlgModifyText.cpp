#include "CDlgModifyText.h"

#include "platform/files/shown_name.h"
#include "platform/text/codepage.h"

namespace {

// Places as in the skin layout, so the popup keeps its look without a skin. The old text is a
// stop too, to be read and copied by keys; the close button is made last, and Tab meets it
// first all the same, as shown.
const DialogItem kItems[] = {
    {CDlgModifyText::kOldLabel, WC_STATICW, SS_LEFT, {20, 45, 240, 67}},
    {CDlgModifyText::kOldEdit, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {250, 45, 460, 67}, false, L"",
     WS_EX_CLIENTEDGE},
    {CDlgModifyText::kNewLabel, WC_STATICW, SS_LEFT, {20, 80, 240, 102}},
    {CDlgModifyText::kNewEdit, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {250, 80, 460, 102}, false, L"", WS_EX_CLIENTEDGE},
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {150, 140, 230, 166}, false, L"OK"},
    {IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {250, 140, 330, 166}, false, L"Cancel"},
    {CDlgModifyText::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {452, 5, 472, 25}, false, L"X"},
};
const DialogTemplateRegistration kRegistration{{CDlgModifyText::IDD, WS_POPUP, 0, {480, 180}, L"", kItems}};

} // namespace

BEGIN_MESSAGE_MAP(CDlgModifyText, CDialogPopup)
    ON_BN_CLICKED(CDlgModifyText::kClose, &CDlgModifyText::OnCloseButton)
END_MESSAGE_MAP()

CDlgModifyText::CDlgModifyText(const std::wstring& title, const std::wstring& oldLabel, const std::wstring& newLabel,
                               const std::string& oldText, CWnd* parent)
    : CDialogPopup(IDD, parent)
    , m_title(title)
    , m_oldLabel(oldLabel)
    , m_newLabel(newLabel)
    , m_oldName(oldText)
    , m_oldText(platform::DecodeCodePage(CP_UTF8, oldText))
{
}

void CDlgModifyText::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kOldLabel, m_oldLabelCtrl);
    DDX_Control(dx, kNewLabel, m_newLabelCtrl);
    DDX_Control(dx, kOldEdit, m_oldEdit);
    DDX_Control(dx, kNewEdit, m_newEdit);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, kClose, m_close);
}

BOOL CDlgModifyText::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SetTitle(m_title);
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_ok, 4, 1);
    SkinButton(&m_cancel, 4, 1);
    SkinStatic(&m_oldLabelCtrl);
    SkinStatic(&m_newLabelCtrl);
    SkinEdit(&m_oldEdit);
    SkinEdit(&m_newEdit);
    m_oldEdit.SetBorderColor(0xB3A8A4);
    m_newEdit.SetBorderColor(0xB3A8A4);
    m_oldLabelCtrl.SetText(m_oldLabel, 0);
    m_newLabelCtrl.SetText(m_newLabel, 0);
    // The old text is only read, so it is drawn by the rule for outside names; the new one starts
    // as the text itself, which the caller sends back.
    m_oldEdit.SetWindowText(platform::ShownNameText(m_oldName).c_str());
    m_newEdit.SetWindowText(m_oldText.c_str());
    m_newEdit.SetFocus();
    return FALSE;
}

void CDlgModifyText::OnOK()
{
    const std::wstring text = m_newEdit.GetWindowText();
    if (text.empty())
        return;
    m_newText = text;
    EndDialog(m_newText == m_oldText ? IDCANCEL : IDOK);
}

void CDlgModifyText::OnCloseButton() { OnCancel(); }
