#pragma once
// One ONVIF camera entered by hand for the static ONVIF sub-page: account, password, name and
// device-service URL, and on NVRs whose camera list carries it, the ONVIF address type.

#include "CDialogPopup.h"
#include "CExCheckBox.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"

#include <string>

struct OnvifCameraEntry {
    std::wstring account, password, url, name;
    bool onvifType = false;
};

class CAddCameraByOnvif : public CDialogPopup {
public:
    enum { IDD = 182 };
    enum : int { kAccountLabel = 1111, kAccount = 1127, kPasswordLabel = 1112, kPassword = 1138, kNameLabel = 1107,
                 kName = 1162, kUrlLabel = 1306, kUrl = 1307, kOnvifType = 1450, kAdd = 1195, kClose = 1105 };

    explicit CAddCameraByOnvif(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    const OnvifCameraEntry& GetResult() const { return m_result; }
    static std::wstring FormatOnvifUrl(const std::wstring& host, const std::wstring& port);

    // What the tests work.
    CTsEditBase& AccountEdit() { return m_account; }
    CTsEditBase& PasswordEdit() { return m_password; }
    CTsEditBase& NameEdit() { return m_name; }
    CTsEditBase& UrlEdit() { return m_url; }
    CExCheckBox& OnvifTypeBox() { return m_onvifType; }
    CTsButtonST& OkButton() { return m_add; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    void FillDefaults();

    CExCheckBox m_onvifType;
    CTsButtonST m_close;
    CTsButtonST m_add;
    CTsEditBase m_name;
    CTsStaticText m_nameLabel;
    CTsEditBase m_url;
    CTsStaticText m_urlLabel;
    CTsEditBase m_password;
    CTsStaticText m_passwordLabel;
    CTsEditBase m_account;
    CTsStaticText m_accountLabel;
    OnvifCameraEntry m_result;
};
