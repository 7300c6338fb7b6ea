#pragma once
// The configuration page of page type 2 (dialog 138), on which cameras are added to the active
// NVR: the sub-page buttons and area, the capacity texts, the add buttons, and the NVR's group
// tree, whose group is the target of every add and whose menu moves or deletes cameras.

#include "CDialogChild.h"
#include "CNVRUpdateCameraListSink.h"
#include "CTsButtonST.h"
#include "CTsMultiTree.h"
#include "CTsStaticText.h"
#include "GroupWrites.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDlgNVRCameraAddSearch;
class CDlgNVRCameraAddIPPort;
class CDlgNVRCameraAddRegister;
class CDlgNVRCameraAddOnvifStatic;
class CDlgNVRCameraAddOnvifSearch;
class CDlgNVRCameraAddAccount;

class CDlgNVRCameraAdd : public CDialogChild,
                         public CNVRSetActiveSink,
                         public CNVRUpdateCameraListSink,
                         public CNVRCommandSink {
public:
    enum { IDD = 138 };
    enum : UINT { kMenuMove = 108, kMenuDelete = 109 };
    // The hub's camera-add page ids.
    enum : int { kSubPageReset = 1, kSubPageSearch = 2, kSubPageOnvifSearch = 3, kSubPageRegister = 4,
                 kSubPageAccount = 5, kSubPageIPPort = 6, kSubPageOnvifStatic = 7 };
    explicit CDlgNVRCameraAdd(CWnd* parent = nullptr);
    ~CDlgNVRCameraAdd() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnUpdateCameraList(uint32_t flags) override;
    void OnCommandReply() override;

    uint32_t GetSelectedGroupId();
    void SelectGroupInTree(uint32_t groupID);
    void UpdateCapacityText();
    void MarkSubPageButton(int subPage);

    void OnMoveCameras();
    void OnDeleteCameras();

    // What the tests look at and work.
    CTsMultiTree& Tree() { return m_tree; }
    CTsStaticText& CameraCapacity() { return m_cameraCapacity; }
    CTsStaticText& OnvifCapacity() { return m_onvifCapacity; }
    CTsButtonST& SubPageButton(int subPage);
    CDlgNVRCameraAddSearch& SearchPage() { return *m_searchPage; }
    CDlgNVRCameraAddIPPort& IPPortPage() { return *m_ipPortPage; }
    CDlgNVRCameraAddRegister& RegisterPage() { return *m_registerPage; }
    CDlgNVRCameraAddOnvifStatic& OnvifStaticPage() { return *m_onvifStaticPage; }
    CDlgNVRCameraAddOnvifSearch& OnvifSearchPage() { return *m_onvifSearchPage; }
    CDlgNVRCameraAddAccount& AccountPage() { return *m_accountPage; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnTreeRightClick(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnButton(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<uint32_t> SelectedCameraIds() const;
    bool AllSelectedAreCameras() const;
    void ApplyReply(const NVRLastReply& reply);
    // Every sub-page window is made here, on the area of the placeholder.
    void CreateSubPages();

    CTsStaticText m_cameraCapacity;
    CTsStaticText m_onvifCapacity;
    CTsButtonST m_onvifStatic;
    CTsButtonST m_onvifSearch;
    CTsStaticText m_subPageArea;
    CTsStaticText m_treeTitle;
    CTsMultiTree m_tree;
    CTsButtonST m_add;
    CTsButtonST m_addAll;
    CTsButtonST m_export;
    CTsButtonST m_import;
    CTsButtonST m_ipPort;
    CTsButtonST m_account;
    CTsButtonST m_register;
    CTsButtonST m_search;
    // Every move and delete is kept until its reply came, so none is left unapplied.
    PendingWrites m_pending;
    uint32_t m_selectedGroup = 0;
    std::unique_ptr<CDlgNVRCameraAddSearch> m_searchPage;
    std::unique_ptr<CDlgNVRCameraAddRegister> m_registerPage;
    std::unique_ptr<CDlgNVRCameraAddAccount> m_accountPage;
    std::unique_ptr<CDlgNVRCameraAddIPPort> m_ipPortPage;
    std::unique_ptr<CDlgNVRCameraAddOnvifSearch> m_onvifSearchPage;
    std::unique_ptr<CDlgNVRCameraAddOnvifStatic> m_onvifStaticPage;
};
