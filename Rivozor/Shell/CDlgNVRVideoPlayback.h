#pragma once
// The playback tab page (dialog 162): a placeholder whose tab button stays hidden.

#include "CDialogChild.h"
#include "ui/CStatic.h"

class CDlgNVRVideoPlayback : public CDialogChild {
public:
    enum { IDD = 162 };
    CDlgNVRVideoPlayback();
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg int OnCreate(LPCREATESTRUCTW create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CStatic m_video;
    CRect m_layout;
};
