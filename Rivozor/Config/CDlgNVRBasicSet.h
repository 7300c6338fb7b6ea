#pragma once
// The basic settings of the active NVR (dialog 135): its name and its administrator password.
// A child of the server settings page, shown while page 12 is active.

#include "CDialogChild.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <string>

class CNVRCmdBase;

class CDlgNVRBasicSet : public CDialogChild, public CNVRSetActiveSink, public CNVRCommandSink {
public:
    enum { IDD = 135 };
    explicit CDlgNVRBasicSet(CWnd* parent = nullptr);
    ~CDlgNVRBasicSet() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnCommandReply() override;

    void OnApply();
    void OnNameApply();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnPasswordFocus();
    afx_msg void OnConfirmFocus();
    DECLARE_MESSAGE_MAP()

private:
    // The checked name's UTF-8 form; false (balloon at the anchor) when it is refused.
    bool CheckName(CWnd* anchor, std::string& name);
    // Sends 76; false when nothing was sent (reported at the anchor).
    bool SendName(const std::string& name, CWnd* anchor);
    void ShowBalloon(CWnd* ctrl, const std::wstring& text) { ShowCtrlBalloon(ctrl, text, true, 0); }
    std::string StoredName() const;

    CNVRCmdBase* m_endpoint = nullptr;
    uint16_t m_nameId = 0;
    uint16_t m_passwordId = 0;
    std::string m_storedName;
    // The password that the pending 82 carries, for the endpoint once the NVR takes it.
    std::string m_sentPassword;

    CTsStaticText m_nameLabel;
    CTsEditBase m_name;
    CTsStaticText m_passwordLabel;
    CTsEditBase m_password;
    CTsStaticText m_confirmLabel;
    CTsEditBase m_confirm;
    CTsButtonST m_apply;
    CTsButtonST m_nameApply;
    CTsStaticText m_separator;
};
