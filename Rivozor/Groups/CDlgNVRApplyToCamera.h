#pragma once
// The camera picker (dialog 151): every group and camera of the active NVR with check boxes;
// OK collects the ticked cameras. Ticking a group ticks what is below it, but a group's own
// tick counts for nothing.

#include "CDialogPopup.h"
#include "CMyTreeCtrl.h"
#include "CTsButtonST.h"

#include <cstdint>
#include <list>

struct NVRGroupRecord;

class CDlgNVRApplyToCamera : public CDialogPopup {
public:
    enum { IDD = 151 };
    explicit CDlgNVRApplyToCamera(CWnd* parent);
    ~CDlgNVRApplyToCamera() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The NVR camera ids of the ticked cameras, in tree order; empty unless OK ended the picker.
    std::list<uint32_t> GetCheckedCameras() const { return m_checked; }
    CMyTreeCtrl& Tree() { return m_tree; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    void FillGroup(const NVRGroupRecord& group, HTREEITEM parent);
    void CollectChecked(HTREEITEM first);

    std::list<uint32_t> m_checked;
    CTsButtonST m_close;
    CTsButtonST m_cancel;
    CTsButtonST m_ok;
    CMyTreeCtrl m_tree;
};
