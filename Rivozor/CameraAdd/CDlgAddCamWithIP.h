#pragma once
// One camera typed in by address and port, for the address sub-page. Its G button asks the
// active NVR to connect to the camera and fills the name and serial from the camera's answer.

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "CamEntryChecks.h"
#include "NVRCommandSinks.h"

#include <cstdint>

struct NVRLastReply;

class CDlgAddCamWithIP : public CDialogPopup, public CNVRCommandSink {
public:
    enum { IDD = 177 };
    enum : int { kGet = 1302, kClose = 1105, kAdd = 1195, kName = 1162, kNameLabel = 1107, kSerial = 1126,
                 kSerialLabel = 1109, kPassword = 1129, kPasswordLabel = 1142, kPort = 1138, kPortLabel = 1112,
                 kIP = 1127, kIPLabel = 1111 };
    static constexpr uint16_t kDefaultPort = 3478;

    // mode 0 adds; any other mode words the popup for deleting an entry.
    CDlgAddCamWithIP(int mode, CWnd* parent);
    ~CDlgAddCamWithIP() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCommandReply() override;
    void OnGetSerial();
    IPCameraEntry GetEntry() const { return m_entry; }

    // What the tests work.
    CTsEditBase& IPEdit() { return m_ip; }
    CTsEditBase& PortEdit() { return m_port; }
    CTsEditBase& NameEdit() { return m_name; }
    CTsEditBase& PasswordEdit() { return m_password; }
    CTsEditBase& SerialEdit() { return m_serial; }
    CTsButtonST& GetButton() { return m_get; }
    CTsButtonST& OkButton() { return m_add; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    IPCameraTexts Texts() const;
    void ApplyConnectReply(const NVRLastReply& reply);

    CTsButtonST m_get;
    CTsButtonST m_close;
    CTsButtonST m_add;
    CTsEditBase m_name;
    CTsStaticText m_nameLabel;
    CTsEditBase m_serial;
    CTsStaticText m_serialLabel;
    CTsEditBase m_password;
    CTsStaticText m_passwordLabel;
    CTsEditBase m_port;
    CTsStaticText m_portLabel;
    CTsEditBase m_ip;
    CTsStaticText m_ipLabel;
    IPCameraEntry m_entry;
    int m_mode;
    uint16_t m_pendingId = 0;
};
