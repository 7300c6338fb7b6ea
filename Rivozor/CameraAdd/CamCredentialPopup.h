#pragma once
// What the camera password and camera account popups share: the camera's name, the password box,
// OK, Cancel and the close button, which cancels.

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"

#include <string>

class CamCredentialPopup : public CDialogPopup {
public:
    BOOL OnInitDialog() override;

    // What the tests work.
    CTsEditBase& PasswordEdit() { return m_passwordEdit; }
    CTsButtonST& OkButton() { return m_ok; }

protected:
    // name: UTF-8.
    CamCredentialPopup(UINT idd, std::string name, CWnd* parent);
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    CTsEditBase m_passwordEdit;
    CTsButtonST m_ok;

private:
    CTsStaticText m_nameLabel;
    CTsStaticText m_name;
    CTsStaticText m_passwordLabel;
    CTsButtonST m_cancel;
    CTsButtonST m_close;
    std::string m_cameraName;
};
