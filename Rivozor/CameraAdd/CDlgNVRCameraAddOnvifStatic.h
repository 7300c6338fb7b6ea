#pragma once
// Sub-page 7 of the camera-add page (dialog 181): ONVIF cameras entered by URL, listed and then
// added to the NVR as kind 32, or moved when the NVR has a camera of that URL.

#include "CDialogChild.h"
#include "CListCtrlEx.h"
#include "CPrepareCameraList.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"
#include "CamAddPendingIds.h"
#include "CAddCameraByOnvif.h"
#include "CNVRCommand.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <string>
#include <vector>

class CDlgNVRCameraAdd;

class CDlgNVRCameraAddOnvifStatic : public CDialogChild,
                               public CNVRCamAddActiveSink,
                               public CNVRCamAddNumActiveSink,
                               public CNVRCommandSink {
public:
    enum { IDD = 181 };
    enum : int { kColumnIndex = 0, kColumnName, kColumnAccount, kColumnUrl, kColumnOldGroup };
    explicit CDlgNVRCameraAddOnvifStatic(CDlgNVRCameraAdd* owner);
    ~CDlgNVRCameraAddOnvifStatic() override;

    BOOL OnInitDialog() override;
    void OnCamAddActive() override;
    void OnCamAddNumActive() override;
    void OnCommandReply() override;

    void OnAddToList();
    // Queues and lists one entered camera; false (with a balloon) when its URL is queued already.
    bool QueueEntry(const OnvifCameraEntry& entry);
    void AddRows(const std::vector<int>& rows);
    int FindRowByKey(uint32_t key) const;

    // What the tests look at and work.
    CListCtrlEx& List() { return m_list; }
    CTsButtonST& AddButton() { return m_addToList; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnDelete();
    afx_msg void OnGroupButton();
    DECLARE_MESSAGE_MAP()

private:
    void AddReply(const NVRLastReply& reply);
    void MoveReply(const NVRLastReply& reply);
    void ShowOldGroup(int row, const std::string& url);
    std::wstring OldGroupText(const std::string& url) const;
    void Balloon(const std::wstring& text);

    CDlgNVRCameraAdd* m_owner;
    CamAddPendingIds m_pending;
    CTsButtonST m_delete;
    CTsButtonST m_addToList;
    CListCtrlEx m_list;
    CTsStaticText m_groupLabel;
    CTsButtonST m_groupButton;
    CPrepareCameraList m_queue;
};
