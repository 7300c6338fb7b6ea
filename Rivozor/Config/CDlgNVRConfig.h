#pragma once
// The configuration tab page of the main window (dialog 157): it owns one object of every
// configuration page, creates a page's window the first time its type is asked for (WM_USER+2
// with the type), places it, names it in the breadcrumb and tells the hub; each page shows or
// hides itself on the hub's page broadcast. The NVR strip sits below the page area.

#include "CDialogChild.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"
#include "NVRCommandSinks.h"

class CDlgNVRConfig : public CDialogChild, public CNVRActiveSink {
public:
    enum { IDD = 157 };
    static constexpr UINT WM_SHOWPAGE = WM_USER + 2;

    explicit CDlgNVRConfig(CWnd* parent = nullptr);
    ~CDlgNVRConfig() override;

    BOOL OnInitDialog() override;
    void OnActive() override;

    // The page object of a page type (1 to 18), null for any other; for tests and the shell.
    CDialogChild* GetPage(int type) const;
    CDialogChild* GetInfoStrip() const { return m_pDlgNVRInfo; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void DrawBackground(CDC* dc) override;

    afx_msg LRESULT OnShowPage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHomeButton();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int type);
    void SetBreadcrumb(int type);
    void Relayout();
    void PlaceStrip();
    RECT PlaceholderRect(CWnd& placeholder) const;

    CTsStaticText m_pagePlaceholder;
    CTsStaticText m_breadcrumb;
    CTsStaticText m_breadcrumbLabel;
    CTsStaticText m_stripPlaceholder;
    CTsButtonST m_homeButton;

    CDialogChild* m_pDlgNVRConfigDef = nullptr;
    CDialogChild* m_pDlgGrpAdd = nullptr;
    CDialogChild* m_pDlgCameraAdd = nullptr;
    CDialogChild* m_pDlgGrpMgrMdy = nullptr;
    CDialogChild* m_pDlgCamCommonSet = nullptr;
    CDialogChild* m_pDlgCamPeopleSet = nullptr;
    CDialogChild* m_pDlgCamRecordSet = nullptr;
    CDialogChild* m_pDlgAccAssign = nullptr;
    CDialogChild* m_pDlgServerSet = nullptr;
    CDialogChild* m_pDlgBasicSet = nullptr;
    CDialogChild* m_pDlgHolidaySet = nullptr;
    CDialogChild* m_pDlgRecordDetail = nullptr;
    CDialogChild* m_pDlgNVRNetworkMgr = nullptr;
    CDialogChild* m_pDlgNVRSysDyInfo = nullptr;
    CDialogChild* m_pDlgNVRInfo = nullptr;
    CDialogChild* m_pDlgNVRDiskMgr = nullptr;
    RECT m_lastClient{};

    struct PageEntry;
    static const PageEntry kPages[18];
};
