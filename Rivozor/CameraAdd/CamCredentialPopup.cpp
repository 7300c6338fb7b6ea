/*
 * Prepares the dialog that asks for one camera's password. DoDataExchange binds the controls, and
 * OnInitDialog then skins them, shows the camera's name and empties the masked edit. Derived
 * popups reach the password edit and the OK button as protected members.
 */
#include "CamCredentialPopup.h"

#include "CamPopupLayout.h"
#include "platform/files/shown_name.h"

BEGIN_MESSAGE_MAP(CamCredentialPopup, CDialogPopup)
    ON_BN_CLICKED(campopup::kClose, &CamCredentialPopup::OnCancel)
END_MESSAGE_MAP()

CamCredentialPopup::CamCredentialPopup(UINT idd, std::string name, CWnd* parent)
    : CDialogPopup(idd, parent), m_cameraName(std::move(name))
{
}

void CamCredentialPopup::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, campopup::kNameLabel, m_nameLabel);
    DDX_Control(dx, campopup::kName, m_name);
    DDX_Control(dx, campopup::kPasswordLabel, m_passwordLabel);
    DDX_Control(dx, campopup::kPassword, m_passwordEdit);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, campopup::kClose, m_close);
}

BOOL CamCredentialPopup::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    // The close button must lead its list, because Skin treats the first button differently from
    // the rest.
    campopup::Skin(*this, {&m_close, &m_ok, &m_cancel}, {&m_nameLabel, &m_name, &m_passwordLabel}, {&m_passwordEdit});
    m_name.SetText(platform::ShownNameText(m_cameraName), 0);
    campopup::MakePasswordBox(m_passwordEdit);
    // The caret starts in the field, not on the caption's close button before it.
    m_passwordEdit.SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to its own default control.
    return FALSE;
}
