#pragma once
// Asks for the account and password of an ONVIF camera before it is added to the NVR.

#include "CamCredentialPopup.h"

#include <string>

class CDlgInputCamAccount : public CamCredentialPopup {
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

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    CTsStaticText m_accountLabel;
    CTsEditBase m_accountEdit;
    std::string m_password;
    std::string m_account;
};
