#pragma once
// Asks for the account and password of an ONVIF camera before it is added to the NVR.

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"

#include <string>

class CDlgInputCamAccount : public CDialogPopup {
public:
    enum { IDD = 184 };
    // name: UTF-8.
    CDlgInputCamAccount(std::string name, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The account in UTF-8 and the password as Base64 text of its ANSI bytes; meaningful after IDOK.
    void GetResult(std::string& account, std::string& password) const;

    // What the tests work.
    CTsEditBase& AccountEdit() { return m_accountEdit; }
    CTsEditBase& PasswordEdit() { return m_passwordEdit; }
    CTsButtonST& OkButton() { return m_ok; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    CTsStaticText m_nameLabel;
    CTsStaticText m_name;
    CTsStaticText m_accountLabel;
    CTsEditBase m_accountEdit;
    CTsStaticText m_passwordLabel;
    CTsEditBase m_passwordEdit;
    CTsButtonST m_ok;
    CTsButtonST m_cancel;
    CTsButtonST m_close;
    std::string m_cameraName;
    std::string m_password;
    std::string m_account;
};
