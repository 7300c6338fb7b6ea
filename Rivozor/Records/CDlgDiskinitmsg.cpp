/*
 * Asks a question with a check box beside it. The constructor copies the texts and the starting
 * check state, OnInitDialog puts them into the controls once these have windows, and OnOK copies
 * the box back into m_check. Closing or cancelling skips that copy, so GetCheck then still returns
 * the starting state.
 */
#include "CDlgDiskinitmsg.h"

#include "ui/dialog_template.h"

namespace {

using Dlg = CDlgDiskinitmsg;

const DialogItem kItems[] = {
    {Dlg::kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {332, 5, 352, 25}},
    {Dlg::kText, WC_STATICW, SS_LEFT, {20, 45, 340, 105}},
    {Dlg::kCheck, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, {20, 112, 340, 132}},
    {IDOK, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {90, 145, 170, 171}},
    {IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {190, 145, 270, 171}},
};
const DialogTemplateRegistration kRegistration{{CDlgDiskinitmsg::IDD, WS_POPUP, 0, {360, 185}, L"", kItems}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDiskinitmsg, CDialogPopup)
    ON_BN_CLICKED(kClose, &CDlgDiskinitmsg::OnClose105)
END_MESSAGE_MAP()

CDlgDiskinitmsg::CDlgDiskinitmsg(const std::wstring& message, const std::wstring& title,
                                 const std::wstring& checkCaption, int check, CWnd* parent)
    : CDialogPopup(IDD, parent), m_message(message), m_title(title), m_checkCaption(checkCaption), m_check(check)
{
}

void CDlgDiskinitmsg::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kCheck, m_checkBox);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, kClose, m_close);
    DDX_Control(dx, kText, m_text);
}

BOOL CDlgDiskinitmsg::OnInitDialog()
{
    // The base goes first because the controls are bound to their members during its
    // initialisation, and the skinning and text calls below work on those bound windows.
    CDialogPopup::OnInitDialog();
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_ok, 4, 1);
    SkinButton(&m_cancel, 4, 1);
    SkinCheckBox(&m_checkBox, 4, 2);
    SkinStaticEx(&m_text, DT_VCENTER | DT_WORDBREAK);
    m_checkBox.SetCheck(m_check);
    SetTitle(m_title);
    m_checkBox.SetText(m_checkCaption);
    m_text.SetText(m_message, DT_VCENTER | DT_WORDBREAK);
    return TRUE;
}

void CDlgDiskinitmsg::OnOK()
{
    // Read before the dialog ends, while the box still has its window; any non-zero state is
    // stored as 1.
    m_check = m_checkBox.GetCheck() != 0 ? 1 : 0;
    EndDialog(IDOK);
}
