#pragma once
// The configuration home page (page type 18, dialog 170): six link panels whose links ask the
// configuration host for their pages; once per window it offers the network page when the
// active NVR answers only through the search's multicast path.

#include "CDialogChild.h"
#include "CSuperStaticView.h"
#include "NVRCommandSinks.h"

class CDlgNVRConfigDefault : public CDialogChild,
                             public CNVRActiveSink,
                             public CNVRSetActiveSink,
                             public CNVRUpdateSystemInfoSink {
public:
    enum { IDD = 170 };
    static constexpr UINT WM_CHECKREACH = WM_USER + 4;

    explicit CDlgNVRConfigDefault(CWnd* parent = nullptr);
    ~CDlgNVRConfigDefault() override;

    BOOL OnInitDialog() override;
    void OnActive() override;
    void OnSetActive() override;
    void OnUpdateSystemInfo() override;

    // The link panel of a control id; null for any other id.
    CSuperStaticView* Panel(int id);

protected:
    void DoDataExchange(CDataExchange* dx) override;

    afx_msg LRESULT OnCheckReach(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLinkClicked(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    void RebuildCameraLinks();
    void RequestPage(int type);

    CSuperStaticView m_system;
    CSuperStaticView m_recording;
    CSuperStaticView m_forwarding;
    CSuperStaticView m_groups;
    CSuperStaticView m_cameras;
    CSuperStaticView m_accounts;
};

// Whether the NVR's system information reports the video-analysis capability.
bool HasAnalysisCapability();
