#pragma once
// A main window (dialog 102): tab buttons over the page area, and the buttons of the language
// picker, the NVR list popup, the about box, minimise and close. Closing it ends the program
// through the start window's shell message.

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"

#include <vector>

class CDlgNVRList;

class CSetupDlg : public CDialogPopup {
public:
    enum { IDD = 102 };
    static constexpr unsigned long TAB_ALL = 15;

    CSetupDlg(int wndId, CWnd* parent);
    ~CSetupDlg() override;

    BOOL SetTabs(unsigned long ulTabs);
    unsigned long GetTabs() const { return m_tabs; }
    unsigned long GetActiveTab() const { return m_activeTab; }
    int GetWndId() const { return m_wndId; }
    void SetActiveTab(unsigned long bit);
    void ShowTab(unsigned long bit);
    BOOL EnsureTabPage(unsigned long bit);
    void UpdateTitle(unsigned long bit);
    void LayoutTabs(unsigned long tabs);

    CDlgNVRList* GetNVRList() const { return m_pDlgNVRList; }
    // Where the popup's top-left corner goes: 217 pixels left of this window's right edge,
    // 37 below its top edge.
    CPoint NVRListPlace() const;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnTabButton(UINT id);
    afx_msg void OnLanguage();
    afx_msg void OnNVRList();
    afx_msg void OnAbout();
    afx_msg void OnMinimise();
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

private:
    CTsButtonST* TabButton(unsigned long bit);
    void PlaceNVRList();

    CTsButtonST m_language;
    CTsButtonST m_logTab;
    CTsButtonST m_nvrList;
    CTsButtonST m_about;
    CTsStaticText m_placeholder;
    CTsButtonST m_configTab;
    CTsButtonST m_playbackTab;
    CTsButtonST m_realtimeTab;
    CTsButtonST m_minimise;
    CTsButtonST m_close;
    CRect m_layout;
    unsigned long m_tabs = 0;
    unsigned long m_activeTab = 0;
    int m_wndId;
    std::vector<CRect> m_tabSlots;
    CDlgNVRList* m_pDlgNVRList;
};
