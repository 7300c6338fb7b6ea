#pragma once
// The password popup of one listed NVR (dialog 155): logs in with the typed password and
// closes with OK once the NVR accepts it (after reading its device code, when asked to); the
// forgotten-password button shows the verification code the NVR answers with.

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "NVRCommandSinks.h"

#include <cstdint>

class CDlgNVRPassword : public CDialogPopup,
                        public CNVRIntraRemoveSink,
                        public CNVRCommandSink,
                        public CNVRIntraAuthPasswordSink {
public:
    enum { IDD = 155 };
    CDlgNVRPassword(CNVRCmdIntra* nvr, bool fetchDeviceCode, CWnd* parent);
    ~CDlgNVRPassword() override;

    BOOL OnInitDialog() override;
    void OnIntraRemove(CNVRCmdIntra* intra) override;
    void OnCommandReply() override;
    void OnIntraAuthPassword(int result, CNVRCmdIntra* intra) override;

    // What the tests look at and work.
    CTsEditBase& PasswordEdit() { return m_password; }
    CTsEditBase& CodeEdit() { return m_code; }
    CTsButtonST& OkButton() { return m_ok; }
    void OnForgotPassword();
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    void ShowOkBalloon(const std::wstring& text);

    CNVRCmdIntra* m_nvr;
    uint16_t m_transactionID = 0;
    bool m_fetchDeviceCode;
    CTsStaticText m_nameLabel;
    CTsStaticText m_name;
    CTsStaticText m_passwordLabel;
    CTsEditBase m_password;
    CTsStaticText m_codeLabel;
    CTsEditBase m_code;
    CTsButtonST m_forgot;
    CTsButtonST m_ok;
    CTsButtonST m_cancel;
    CTsButtonST m_close;
};
