#pragma once
// The configuration page of page type 12 (dialog 134): the active NVR's media-server settings
// (user and camera limits, ports, HTTP access, local view, RTMP pull, stream forwarding) and
// its directory-server connection with its live state; the basic settings page below them.

#include "CDialogChild.h"
#include "CExCheckBox.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "NVRCommandSinks.h"

#include <array>
#include <cstdint>
#include <string>

class CDlgNVRBasicSet;
class CNVRCmdBase;
struct NVRSystemInfo;

class CDlgNVRServerSet : public CDialogChild, public CNVRSetActiveSink, public CNVRCommandSink {
public:
    enum { IDD = 134 };
    explicit CDlgNVRServerSet(CWnd* parent = nullptr);
    ~CDlgNVRServerSet() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnCommandReply() override;

    void OnApply();
    void OnRefreshRtmp();
    void OnLocalViewClicked();
    void OnRtmpClicked();
    void OnModeChange();
    CDlgNVRBasicSet* GetBasicPage() const { return m_pDlgBasic; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPasswordFocus();
    afx_msg void OnConfirmFocus();
    DECLARE_MESSAGE_MAP()

private:
    void StoreSystemInfo(const NVRSystemInfo& info);
    void ShowNumbers();
    void ShowDServerFields();
    void ShowSwitches();
    void ShowForwarding(bool show);
    void ShowDServerRow(bool show);
    void DrawState();
    // The server flags that the switches stand for now, or nothing when the HTTP port is refused.
    bool NewServerFlags(uint32_t& flags);
    void OnQueryReply(const void* reply, uint16_t replyCommand);
    void OnApplyReply(const void* reply, uint16_t replyCommand, const void* kept);
    void OnDServerReply(const void* reply, const void* kept);
    void OnRefreshReply(const void* reply, uint16_t replyCommand);
    void ShowApplyOutcomeWhenComplete();
    void ShowBalloon(CWnd* ctrl, const std::wstring& text) { ShowCtrlBalloon(ctrl, text, true, 0); }
    bool ForwardingPresent() const;

    CNVRCmdBase* m_endpoint = nullptr;
    uint16_t m_queryId = 0;
    uint16_t m_applyId = 0;
    uint16_t m_dserverId = 0;
    uint16_t m_refreshId = 0;
    uint32_t m_cameraLimit = 0;
    uint32_t m_userLimit = 0;
    uint32_t m_mediaPort = 0;
    uint32_t m_mobilePort = 0;
    uint32_t m_dserverAddress = 0;
    std::string m_dserverAccount;
    std::string m_dserverPassword;
    bool m_dserverMode = false;
    uint32_t m_serverFlags = 0;
    uint16_t m_capability = 0;
    uint32_t m_dserverState = 0;
    bool m_hasForwarding = false;
    std::array<uint32_t, 4> m_forwarding{};  // address 1, port 1, address 2, port 2
    CDlgNVRBasicSet* m_pDlgBasic = nullptr;
    bool m_firstFill = true;
    uint32_t m_applyError = 0;
    // A failed system-information reply disables Apply until the next good one.
    bool m_queryFailed = false;
    // Apply's outcome waits for the replies to both its requests.
    bool m_outcomePending = false;
    bool m_dserverApplied = false;

    CTsStaticText m_mediaTitle, m_userLabel, m_cameraLabel, m_mediaPortLabel, m_mobilePortLabel, m_httpPortLabel;
    CTsEditBase m_userLimitEdit, m_cameraLimitEdit, m_mediaPortEdit, m_mobilePortEdit, m_httpPortEdit;
    CExCheckBox m_useHttp, m_localView, m_rtmp, m_modeCheck;
    CTsButtonST m_refreshRtmp, m_apply;
    CTsStaticText m_dserverTitle, m_modeLabel, m_dserverLabel, m_accountLabel, m_passwordLabel, m_confirmLabel;
    CTsWComboBox m_mode, m_dserver;
    CTsEditBase m_account, m_password, m_confirm;
    CTsStaticText m_stateCaption, m_state;
    CTsStaticText m_forward1Label, m_forwardPort1Label, m_forward2Label, m_forwardPort2Label;
    CTsEditBase m_forward1, m_forwardPort1, m_forward2, m_forwardPort2;
    CTsStaticText m_separator, m_basicPlace;
};
