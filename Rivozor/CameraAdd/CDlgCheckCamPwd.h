#pragma once
// Asks for the password of a camera the NVR's search found and checks it here against the check
// value the search reported, so that a camera is never added with a password it does not take.

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"

#include <string>

class CDlgCheckCamPwd : public CDialogPopup {
public:
    enum { IDD = 183 };
    // name: UTF-8; checkValue and checkKey: the raw bytes of the search reply.
    CDlgCheckCamPwd(std::string name, std::string checkValue, std::string checkKey, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The password as typed (ANSI code page); meaningful after IDOK.
    const std::string& GetPassword() const { return m_password; }

    // What the tests work.
    CTsEditBase& PasswordEdit() { return m_passwordEdit; }
    CTsButtonST& OkButton() { return m_ok; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    CTsStaticText m_nameLabel;
    CTsStaticText m_name;
    CTsStaticText m_passwordLabel;
    CTsEditBase m_passwordEdit;
    CTsButtonST m_ok;
    CTsButtonST m_cancel;
    CTsButtonST m_close;
    std::string m_cameraName;
    std::string m_checkValue;
    std::string m_checkKey;
    std::string m_password;
};
