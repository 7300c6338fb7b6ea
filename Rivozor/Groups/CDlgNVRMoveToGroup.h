#pragma once
// The group picker (dialog 150): the active NVR's groups down to the depth that the picker's
// mode allows; OK chooses the selected group. Run modally on the stack by whoever needs a group.

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "ui/CTreeCtrl.h"

#include <cstdint>

struct NVRGroupRecord;

class CDlgNVRMoveToGroup : public CDialogPopup {
public:
    enum { IDD = 150 };
    // Mode 0 offers groups down to depth 1 (a new parent for a group), leaving `excludedGroup`
    // and its sub-tree out; mode 1 offers groups down to depth 2 (a group for cameras). Any
    // other mode ends the picker at once with IDCANCEL.
    enum : uint32_t { kGroupMode = 0, kCameraMode = 1 };
    CDlgNVRMoveToGroup(uint32_t mode, uint32_t excludedGroup, CWnd* parent);
    ~CDlgNVRMoveToGroup() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Steps from the group up to the root: 0 for the root and for a group the model lacks.
    static uint32_t GroupDepth(uint32_t groupID);

    uint32_t GetChosenGroup() const { return m_chosenGroup; }
    CTreeCtrl& Tree() { return m_tree; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    void FillGroup(const NVRGroupRecord& group, HTREEITEM parent, uint32_t depthLimit);

    uint32_t m_chosenGroup = 0;
    uint32_t m_mode;
    uint32_t m_excludedGroup;
    CTsButtonST m_close;
    CTsButtonST m_cancel;
    CTsButtonST m_ok;
    CTreeCtrl m_tree;
};
