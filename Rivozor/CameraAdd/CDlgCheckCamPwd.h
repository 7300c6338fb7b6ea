#pragma once
// Asks for the password of a camera the NVR's search found and checks it here against the check
// value the search reported, so that a camera is never added with a password it does not take.

#include "CamCredentialPopup.h"

#include <string>

class CDlgCheckCamPwd : public CamCredentialPopup {
public:
    enum { IDD = 183 };
    // name: UTF-8; checkValue and checkKey: the raw bytes of the search reply.
    CDlgCheckCamPwd(std::string name, std::string checkValue, std::string checkKey, CWnd* parent);

    void OnOK() override;
    // The password as typed (ANSI code page); meaningful after IDOK.
    const std::string& GetPassword() const { return m_password; }

private:
    std::string m_checkValue;
    std::string m_checkKey;
    std::string m_password;
};
