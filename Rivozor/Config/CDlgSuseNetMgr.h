#pragma once
// The page shown on the network and routes tabs for NVRs whose network settings live in
// their own web interface (dialog 200): one link to https://<the NVR's address>:2004.

#include "CDialogChild.h"
#include "CTsHyperLink.h"
#include "CTsStaticText.h"

class CDlgSuseNetMgr : public CDialogChild {
public:
    enum { IDD = 200 };
    explicit CDlgSuseNetMgr(CWnd* parent = nullptr);
    ~CDlgSuseNetMgr() override;

    BOOL OnInitDialog() override;
    // Points the link at the active NVR.
    void SetNVRAddress();
    CTsHyperLink& Link() { return m_link; }

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    CTsStaticText m_notice;
    CTsHyperLink m_link;
};
