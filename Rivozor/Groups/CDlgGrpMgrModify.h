#pragma once
// The configuration page of page type 3 (dialog 174): every group and camera of the active NVR in
// a multi-select tree, and beside it the group editor for a selected group or the camera child
// for a selected camera. Its right-click menu moves, deletes or clears through those children.

#include "CDialogChild.h"
#include "CDlgGrpMgrMdyGrp.h"
#include "CDlgNVRCameraModify.h"
#include "CNVRUpdateCameraListSink.h"
#include "CTsMultiTree.h"
#include "CTsStaticText.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDlgGrpMgrModify : public CDialogChild, public CNVRSetActiveSink, public CNVRUpdateCameraListSink {
public:
    enum { IDD = 174 };
    enum : UINT { kClear = 103, kGroupDelete = 104, kGroupMove = 106, kCameraMove = 108, kCameraDelete = 109 };
    explicit CDlgGrpMgrModify(CWnd* parent = nullptr);
    ~CDlgGrpMgrModify() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnUpdateCameraList(uint32_t flags) override;

    // The item data of every selected item, in tree order.
    std::vector<uint32_t> GetSelectedIds() const;

    CTsMultiTree& Tree() { return m_tree; }
    CDlgGrpMgrMdyGrp& GroupEditor() { return *m_pDlgMgyGrp; }
    CDlgNVRCameraModify& CameraChild() { return *m_pDlgMgyCam; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeRightClick(NMHDR* header, LRESULT* result);
    afx_msg void OnCameraMove();
    afx_msg void OnCameraDelete();
    afx_msg void OnClear();
    afx_msg void OnGroupMove();
    afx_msg void OnGroupDelete();
    DECLARE_MESSAGE_MAP()

private:
    bool SelectionIsCameras(HTREEITEM item) const;
    bool SelectionIsOneGroup(HTREEITEM item) const;

    CTsStaticText m_placeholder;
    CTsMultiTree m_tree;
    CTsStaticText m_title;
    std::unique_ptr<CDlgGrpMgrMdyGrp> m_pDlgMgyGrp;
    std::unique_ptr<CDlgNVRCameraModify> m_pDlgMgyCam;
};
