#pragma once
// Sub-page 6 of the camera-add page (dialog 144): cameras typed in by address, port, name,
// password and serial, listed and then added to the NVR as kind 1, or moved when the NVR has them.

#include "CDialogChild.h"
#include "CListCtrlEx.h"
#include "CPrepareCameraList.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"
#include "CamAddPendingIds.h"
#include "CamEntryChecks.h"
#include "CNVRCommand.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <string>
#include <vector>

class CDlgNVRCameraAdd;

class CDlgNVRCameraAddIPPort : public CDialogChild,
                               public CNVRCamAddActiveSink,
                               public CNVRCamAddNumActiveSink,
                               public CNVRCommandSink {
public:
    enum { IDD = 144 };
    enum : int { kColumnIndex = 0, kColumnName, kColumnIP, kColumnSerial, kColumnOldGroup };
    explicit CDlgNVRCameraAddIPPort(CDlgNVRCameraAdd* owner);
    ~CDlgNVRCameraAddIPPort() override;

    BOOL OnInitDialog() override;
    void OnCamAddActive() override;
    void OnCamAddNumActive() override;
    void OnCommandReply() override;

    void OnAddToList();
    // Queues and lists one typed-in camera; false (with a balloon) when its serial is queued already.
    bool QueueEntry(const IPCameraEntry& entry);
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
    void ShowOldGroup(int row, const std::string& serial);
    std::wstring OldGroupText(const std::string& serial) const;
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
