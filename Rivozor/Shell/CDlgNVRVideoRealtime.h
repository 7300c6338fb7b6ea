#pragma once
// The real-time video tab page (dialog 161): a placeholder whose tab button stays hidden.

#include "CDialogChild.h"
#include "CTsStaticText.h"
#include "ui/CStatic.h"
#include "ui/CTreeCtrl.h"

class CDlgNVRVideoRealtime : public CDialogChild {
public:
    enum { IDD = 161 };
    CDlgNVRVideoRealtime();
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg int OnCreate(LPCREATESTRUCTW create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CTsStaticText m_label;
    CTreeCtrl m_tree;
    CStatic m_video;
    CRect m_layout;
};
