#pragma once
// The NVR list popup of a main window (dialog 178): a selection page in list mode, placed
// beside the main window; a double click or Enter in it switches the active NVR.

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"

class CDlgSelectNVR;

class CDlgNVRList : public CDialogPopup {
public:
    enum { IDD = 178 };
    explicit CDlgNVRList(CWnd* parent);
    ~CDlgNVRList() override;

    BOOL OnInitDialog() override;
    CDlgSelectNVR& Page() { return *m_page; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnBack();
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

private:
    void PlacePage();

    CTsButtonST m_back;
    CTsStaticText m_placeholder;
    CDlgSelectNVR* m_page;
};
