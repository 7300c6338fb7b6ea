#pragma once
// The configuration page of page type 1 (dialog 173): the NVR's groups and cameras as a tree,
// and a new group's parent (picked in the tree or with the group picker), name and add button.
// The tree's menu moves or deletes a group. Each confirmed change goes into the camera model,
// which tells every tree.

#include "CDialogChild.h"
#include "CNVRUpdateCameraListSink.h"
#include "CToolTipTreeCtrl.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "GroupWrites.h"
#include "NVRCommandSinks.h"

#include <cstdint>

class CDlgNVRAddGroup : public CDialogChild,
                        public CNVRSetActiveSink,
                        public CNVRUpdateCameraListSink,
                        public CNVRCommandSink {
public:
    enum { IDD = 173 };
    enum : UINT { kMenuDelete = 104, kMenuMove = 106 };
    explicit CDlgNVRAddGroup(CWnd* parent = nullptr);
    ~CDlgNVRAddGroup() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnUpdateCameraList(uint32_t flags) override;
    void OnCommandReply() override;

    void OnPickParent();
    void OnAdd();
    void OnMoveGroup();
    void OnDeleteGroup();

    // What the tests look at and work.
    CToolTipTreeCtrl& Tree() { return m_tree; }
    CTsButtonST& ParentButton() { return m_parent; }
    CTsEditBase& NameBox() { return m_name; }
    CTsButtonST& AddButton() { return m_add; }
    uint32_t ParentGroup() const { return m_parentGroup; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeRightClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ChooseParent(uint32_t groupID);
    void ChooseCameraGroup(uint32_t cameraID);
    uint32_t SelectedGroup() const;
    void ApplyReply(const NVRLastReply& reply);

    CTsButtonST m_parent;
    CToolTipTreeCtrl m_tree;
    CTsStaticText m_parentLabel;
    CTsStaticText m_nameLabel;
    CTsStaticText m_title;
    CTsStaticText m_treeCaption;
    CTsEditBase m_name;
    CTsButtonST m_add;
    PendingWrites m_pending;
    uint32_t m_parentGroup = 0;
    uint32_t m_selectedCamera = 0;
};
