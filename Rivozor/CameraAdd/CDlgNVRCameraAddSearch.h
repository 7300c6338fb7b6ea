#pragma once
// Sub-page 2 of the camera-add page (dialog 141): the cameras the active NVR found by its own
// search, one row each, sorted by a column on request, added to the NVR (after a password check
// where the camera reports one) or moved when the NVR has them already.

#include "CDialogChild.h"
#include "CListCtrlEx.h"
#include "CPrepareCameraList.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"
#include "CamAddPendingIds.h"
#include "CNVRCommand.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <string>
#include <vector>

class CDlgNVRCameraAdd;

class CDlgNVRCameraAddSearch : public CDialogChild,
                               public CNVRCamAddActiveSink,
                               public CNVRCamAddNumActiveSink,
                               public CNVRCommandSink {
public:
    enum { IDD = 141 };
    enum : int { kColumnIndex = 0, kColumnName, kColumnIP, kColumnSerial, kColumnOldGroup };
    explicit CDlgNVRCameraAddSearch(CDlgNVRCameraAdd* owner);
    ~CDlgNVRCameraAddSearch() override;

    BOOL OnInitDialog() override;
    void OnCamAddActive() override;
    void OnCamAddNumActive() override;
    void OnCommandReply() override;

    void Fetch();
    void AddRows(const std::vector<int>& rows);
    int FindRowByKey(uint32_t key) const;
    void SortBy(int column);
    void Resort();
    void ResortIfSortedBy(int column);

    // What the tests look at and work.
    CListCtrlEx& List() { return m_list; }
    const CPrepareCameraList& Queue() const { return m_queue; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // The typed password for a row, or false when the row is to be skipped.
    bool CheckRowPassword(const NVRCameraRecord& record, std::string& password);
    void ListReply(const NVRLastReply& reply);
    void AddReply(const NVRLastReply& reply);
    void MoveReply(const NVRLastReply& reply);
    void ShowOldGroup(int row, const std::string& serial);
    std::wstring OldGroupText(const std::string& serial) const;
    void Balloon(const std::wstring& text);
    static int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM self);

    CDlgNVRCameraAdd* m_owner;
    CamAddPendingIds m_pending;
    CTsButtonST m_refetch;
    CListCtrlEx m_list;
    CTsStaticText m_groupLabel;
    CTsButtonST m_groupButton;
    CPrepareCameraList m_queue;
    int m_sortColumn = -1;
    bool m_descending = false;
};
