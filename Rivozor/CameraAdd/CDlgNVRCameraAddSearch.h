#pragma once
// Sub-page 2 of the camera-add page (dialog 141): the cameras the active NVR found by its own
// search, one row each, sorted by a column on request, added to the NVR (after a password check
// where the camera reports one) or moved when the NVR has them already.

#include "CamAddListPage.h"

#include <string>

class CDlgNVRCameraAddSearch : public CamAddListPage {
public:
    enum { IDD = 141 };
    enum : int { kColumnIP = 2, kColumnSerial = 3 };
    explicit CDlgNVRCameraAddSearch(CDlgNVRCameraAdd* owner);

    BOOL OnInitDialog() override;

    void Fetch();
    void SortBy(int column);
    void Resort();
    void ResortIfSortedBy(int column);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    // The password check: the add then carries the digest of what was typed.
    bool ReadyToSend(NVRCameraRecord& record) override;
    void OnReset() override;
    void ListCameras(const GetDynCamListReply& list) override;
    void RowsRegrouped() override;

private:
    // The typed password for a row, or false when the row is to be skipped.
    bool CheckRowPassword(const NVRCameraRecord& record, std::string& password);
    static int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM self);

    CTsButtonST m_refetch;
    int m_sortColumn = -1;
    bool m_descending = false;
};
