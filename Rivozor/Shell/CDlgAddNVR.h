#pragma once
// The popup that adds an NVR by address (dialog 187): connect to the typed address and port,
// log in with the typed password, read the NVR's system information and hand it to the hub's
// list. Only one such attempt is held by the hub at a time; a reopened popup follows it.

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "NVRCommandSinks.h"

#include <cstdint>

class CDlgAddNVR : public CDialogPopup,
                   public CNVRIntraConnectNVRSink,
                   public CNVRCommandSink,
                   public CNVRIntraAuthPasswordSink,
                   public CNVRIntraRemoveSink {
public:
    enum { IDD = 187 };
    static constexpr uint16_t kDefaultPort = 9800;

    explicit CDlgAddNVR(CWnd* parent);
    ~CDlgAddNVR() override;

    BOOL OnInitDialog() override;
    void OnIntraConnectNVR(int result, CNVRCmdIntra* intra) override;
    void OnCommandReply() override;
    void OnIntraAuthPassword(int result, CNVRCmdIntra* intra) override;
    void OnIntraRemove(CNVRCmdIntra* intra) override;
    void OnOK() override;

    // What the tests look at and type into.
    CTsEditBase& AddressEdit() { return m_address; }
    CTsEditBase& PortEdit() { return m_port; }
    CTsEditBase& PasswordEdit() { return m_password; }
    CTsStaticText& StatusLine() { return m_status; }
    CTsButtonST& ConnectButton() { return m_connect; }
    CNVRCmdIntra* Attempt() const { return m_nvr; }
    bool InputLocked() const;
    // The port a text stands for: 1 to 65535 in decimal digits only; 0 for anything else.
    static uint16_t ParsePort(const std::wstring& text);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus(const std::wstring& text, bool remember);
    void LockInput(bool locked);
    // The attempt failed: the hub gives up the NVR, the popup forgets it and takes input again.
    void FailAttempt(const std::wstring& status);
    void ShowConnectBalloon(const std::wstring& text);

    CNVRCmdIntra* m_nvr = nullptr;
    uint16_t m_transactionID = 0;
    uint32_t m_address32 = 0;
    uint16_t m_port16 = 0;
    CTsStaticText m_addressLabel;
    CTsEditBase m_address;
    CTsStaticText m_portLabel;
    CTsEditBase m_port;
    CTsStaticText m_passwordLabel;
    CTsEditBase m_password;
    CTsStaticText m_status;
    CTsButtonST m_connect;
    CTsButtonST m_close;
};
