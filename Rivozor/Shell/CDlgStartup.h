#pragma once
// The start window (dialog 159): the NVR selection page in start mode, and the application's
// main window for the whole run. Its modal loop is the program's main loop; the shell message
// ends it, hides a main window or brings the NVR list back.

#include "CDialogPopup.h"
#include "CDlgSelectNVR.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"

class CDlgStartup : public CDialogPopup {
public:
    enum { IDD = 159 };
    explicit CDlgStartup(CWnd* parent);
    ~CDlgStartup() override;

    BOOL OnInitDialog() override;
    CDlgSelectNVR& Page() { return m_page; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}

    afx_msg void OnCloseButton();
    afx_msg LRESULT OnShell(WPARAM wparam, LPARAM lparam);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CTsStaticText m_placeholder;
    CTsButtonST m_close;
    CDlgSelectNVR m_page;
    HICON m_icon;
};
