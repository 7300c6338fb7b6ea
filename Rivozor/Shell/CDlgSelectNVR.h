#pragma once
// The NVR selection page (dialog 160): every NVR the discovery manager knows, in a tree; a
// double click or Enter logs in to one, makes it the active NVR and, in the start window, opens
// the main window. When an NVR becomes active the page fetches its groups, cameras, camera
// states and system information into the camera model and the hub. In start mode the page's
// window runs the discovery manager; in list mode (inside the NVR list popup) it only lists.

#include "ApplySelectionReply.h"
#include "CDialogChild.h"
#include "CTsButtonST.h"
#include "NVRCommandSinks.h"
#include "ui/CTreeCtrl.h"

#include <cstdint>
#include <map>

class CDlgSelectNVR : public CDialogChild,
                      public CNVRIntraAppendSink,
                      public CNVRIntraRemoveSink,
                      public CNVRActiveSink,
                      public CNVRPreActiveSink,
                      public CNVRCommandSink,
                      public CNVRIntraAuthPasswordSink,
                      public CNVRUpdateSystemInfoSink {
public:
    enum { IDD = 160 };
    static constexpr UINT_PTR kBlinkTimer = 1001;

    CDlgSelectNVR(bool startMode, CWnd* parent);
    ~CDlgSelectNVR() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;

    void OnIntraAppend(CNVRCmdIntra* intra) override;
    void OnIntraRemove(CNVRCmdIntra* intra) override;
    void OnPreActive() override;
    void OnActive() override;
    void OnCommandReply() override;
    void OnIntraAuthPassword(int result, CNVRCmdIntra* intra) override;
    void OnUpdateSystemInfo() override;

    // What the tests look at.
    CTreeCtrl& Tree() { return m_tree; }
    CTsButtonST& ConflictButton() { return m_conflict; }
    HTREEITEM ItemOf(CNVRCmdIntra* intra) const;
    bool HasConflict() const;
    // Logs in to (when needed) and activates the NVR of the selected item, as a double click.
    void ChooseSelected();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void DrawBackground(CDC* dc) override;

    afx_msg void OnTreeChoose(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeClick(NMHDR* header, LRESULT* result);
    afx_msg void OnRefresh();
    afx_msg void OnAdd();
    afx_msg void OnConflictList();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateConflictButton();
    void SetItemState(HTREEITEM item, CNVRCmdIntra* intra, bool active);
    void RefillTree();
    void ShowTreeBalloon(const std::wstring& text);

    BOOL m_blink = FALSE;
    CTsButtonST m_conflict;
    CTsButtonST m_add;
    CTsButtonST m_refresh;
    CTreeCtrl m_tree;
    uint16_t m_groupListID = 0;
    uint16_t m_cameraListID = 0;
    uint16_t m_sysInfoID = 0;
    uint16_t m_cameraStateID = 0;
    CRect m_layout;
    bool m_startMode;
    std::map<CNVRCmdIntra*, HTREEITEM> m_items;
    CNVRCmdIntra* m_awaitingLogin = nullptr;
    SelectionFill m_fill;
};
