#pragma once
// The configuration page of page type 15 (dialog 188): network, time and routes tabs over one
// area in which one child page is shown, chosen by the tab and the NVR's device variant (the
// link to the NVR's web management in place of the network and routes pages of variant 2).

#include "CDialogChild.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"
#include "NVRCommandSinks.h"

#include <cstdint>

class CDlgNVRNetworkSet;
class CDlgNVRNTPSet;
class CDlgNVRRouteSet;
class CDlgSuseNetMgr;

class CDlgNVRNetWorkMgr : public CDialogChild, public CNVRSetActiveSink {
public:
    enum { IDD = 188 };
    enum Tab : uint8_t { kNoTab = 0, kNetworkTab = 1, kTimeTab = 2, kRoutesTab = 3 };

    explicit CDlgNVRNetWorkMgr(CWnd* parent = nullptr);
    ~CDlgNVRNetWorkMgr() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void ShowTab(uint8_t tab);

    uint8_t CurrentTab() const { return m_currentTab; }
    CDlgNVRNetworkSet* NetworkPage() const { return m_pNVRNetworkSet; }
    CDlgNVRNTPSet* TimePage() const { return m_pNVRNTPSet; }
    CDlgNVRRouteSet* RoutePage() const { return m_pNVRRouteSet; }
    CDlgSuseNetMgr* LinkPage() const { return m_pSuseNetMgr; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnNetworkTab();
    afx_msg void OnTimeTab();
    afx_msg void OnRoutesTab();
    DECLARE_MESSAGE_MAP()

private:
    void AssertPages() const;

    CTsStaticText m_placeholder;
    CTsButtonST m_routes;
    CTsButtonST m_time;
    CTsButtonST m_network;
    uint8_t m_currentTab = kNoTab;
    CDlgNVRNetworkSet* m_pNVRNetworkSet = nullptr;
    CDlgNVRNTPSet* m_pNVRNTPSet = nullptr;
    CDlgNVRRouteSet* m_pNVRRouteSet = nullptr;
    CDlgSuseNetMgr* m_pSuseNetMgr = nullptr;
};
