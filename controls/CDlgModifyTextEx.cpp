#include "CDlgModifyTextEx.h"

#include "platform/files/shown_name.h"

namespace {

// Places as in the skin layout, so the popup keeps its look without a skin. The old text is a
// stop too, to be read and copied by keys; the close button is made last, and Tab meets it
// first all the same, as shown.
const DialogItem kItems[] = {
    {CDlgModifyTextEx::kLabel1, WC_STATICW, SS_LEFT, {20, 45, 240, 67}},
    {CDlgModifyTextEx::kOldEdit, WC_EDITW, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, {250, 45, 460, 67}, false, L"",
     WS_EX_CLIENTEDGE},
    {CDlgModifyTextEx::kLabel2, WC_STATICW, SS_LEFT, {20, 80, 240, 102}},
    {CDlgModifyTextEx::kEdit1, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {250, 80, 460, 102}, false, L"", WS_EX_CLIENTEDGE},
    {CDlgModifyTextEx::kLabel3, WC_STATICW, SS_LEFT, {20, 115, 240, 137}},
    {CDlgModifyTextEx::kEdit2, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {250, 115, 460, 137}, false, L"", WS_EX_CLIENTEDGE},
    {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {150, 175, 230, 201}, false, L"OK"},
    {IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {250, 175, 330, 201}, false, L"Cancel"},
    {CDlgModifyTextEx::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {452, 5, 472, 25}, false, L"X"},
};
const DialogTemplateRegistration kRegistration{{CDlgModifyTextEx::IDD, WS_POPUP, 0, {480, 215}, L"", kItems}};

} // namespace

BEGIN_MESSAGE_MAP(CDlgModifyTextEx, CDialogPopup)
    ON_BN_CLICKED(CDlgModifyTextEx::kClose, &CDlgModifyTextEx::OnCloseButton)
END_MESSAGE_MAP()

CDlgModifyTextEx::CDlgModifyTextEx(const std::wstring& title, const std::wstring& label1, const std::wstring& label2,
                                   const std::wstring& label3, const std::string& oldText, const std::wstring& value1,
                                   const std::wstring& value2, CWnd* parent)
    : CDialogPopup(IDD, parent)
    , m_title(title)
    , m_label1(label1)
    , m_label2(label2)
    , m_label3(label3)
    , m_oldText(oldText)
    , m_value1(value1)
    , m_value2(value2)
{
}

void CDlgModifyTextEx::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kLabel1, m_label1Ctrl);
    DDX_Control(dx, kLabel2, m_label2Ctrl);
    DDX_Control(dx, kLabel3, m_label3Ctrl);
    DDX_Control(dx, kOldEdit, m_oldEdit);
    DDX_Control(dx, kEdit1, m_edit1);
    DDX_Control(dx, kEdit2, m_edit2);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, kClose, m_close);
}

BOOL CDlgModifyTextEx::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SetTitle(m_title);
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_ok, 4, 1);
    SkinButton(&m_cancel, 4, 1);
    for (CTsStaticText* label : {&m_label1Ctrl, &m_label2Ctrl, &m_label3Ctrl})
        SkinStatic(label);
    for (CTsEditBase* edit : {&m_oldEdit, &m_edit1, &m_edit2}) {
        SkinEdit(edit);
        edit->SetBorderColor(0xB3A8A4);
    }
    m_label1Ctrl.SetText(m_label1, 0);
    m_label2Ctrl.SetText(m_label2, 0);
    m_label3Ctrl.SetText(m_label3, 0);
    // The old text is only read, so it is drawn by the rule for outside names; the values start as
    // the texts themselves, which the caller sends back.
    m_oldEdit.SetWindowText(platform::ShownNameText(m_oldText).c_str());
    m_edit1.SetWindowText(m_value1.c_str());
    m_edit2.SetWindowText(m_value2.c_str());
    m_edit2.SetFocus();
    return FALSE;
}

void CDlgModifyTextEx::OnOK()
{
    const std::wstring first = m_edit1.GetWindowText();
    const std::wstring second = m_edit2.GetWindowText();
    if (first.empty() || second.empty())
        return;
    if (first == m_value1 && second == m_value2) {
        EndDialog(IDCANCEL);
        return;
    }
    m_value1 = first;
    m_value2 = second;
    EndDialog(IDOK);
}

void CDlgModifyTextEx::OnCloseButton() { OnCancel(); }
