#pragma once
// The camera rights child of the account page (dialog 149, page type 10): the rights of the
// account selected in the page's tree on every camera, read from the NVR into the camera model
// and shown as six letters beside each camera, and given with six check boxes to a camera or to
// every camera below a group.

#include "CColumnTreeCtrl.h"
#include "CDialogChild.h"
#include "CExCheckBox.h"
#include "CTsButtonST.h"
#include "GroupWrites.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <string>
#include <vector>

struct AccountCameraEntry;
struct NVRLastReply;

// Six letters, one a right: live view, camera control, real-time mode, playback, motion-only
// playback, fast playback ("RCRPMF"), '-' for a right not given.
std::string RightsText(uint32_t rights);

class CDlgNVRAccountAssign : public CDialogChild, public CNVRSetActiveSink, public CNVRCommandSink {
public:
    enum { IDD = 149 };
    explicit CDlgNVRAccountAssign(CWnd* parent);
    ~CDlgNVRAccountAssign() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnCommandReply() override;
    void SelectAccount(uint8_t type, uint32_t accountID);
    void OnApply();

    // What the tests look at and work.
    CColumnTreeCtrl& Tree() { return m_tree; }
    CExCheckBox& RightBox(int id);
    CTsButtonST& ApplyButton() { return m_apply; }
    uint32_t GetRightsChecks() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeFocus(NMHDR* header, LRESULT* result);
    afx_msg void OnRightClicked(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void SetRightsChecks(uint32_t rights);
    void HighlightSubtree(HTREEITEM item);
    void ClearHighlight();
    void CollectCameraRights(HTREEITEM item, uint32_t rights, std::vector<AccountCameraEntry>& entries);
    void RefreshRightsColumn();
    void RefreshItems(HTREEITEM first);
    void ApplyReply(const NVRLastReply& reply);

    CTsButtonST m_apply;
    CTsButtonST m_unused;
    CExCheckBox m_boxes[6];  // 1031, 1028, 1027, 1026, 1032, 1025
    CColumnTreeCtrl m_tree;
    uint16_t m_query = 0;
    PendingWrites m_writes;  // every 35 is acted on
    uint32_t m_accountID = 0;
    std::vector<HTREEITEM> m_highlighted;
};
