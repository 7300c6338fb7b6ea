#pragma once
// Sub-page 3 of the camera-add page (dialog 180): the ONVIF cameras the active NVR found, one row
// each, added with the account the operator gives, or moved when the NVR has them already.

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

class CDlgNVRCameraAddOnvifSearch : public CDialogChild,
                                    public CNVRCamAddActiveSink,
                                    public CNVRCamAddNumActiveSink,
                                    public CNVRCommandSink {
public:
    enum { IDD = 180 };
    enum : int { kColumnIndex = 0, kColumnName, kColumnIP, kColumnURL, kColumnOldGroup };
    explicit CDlgNVRCameraAddOnvifSearch(CDlgNVRCameraAdd* owner);
    ~CDlgNVRCameraAddOnvifSearch() override;

    BOOL OnInitDialog() override;
    void OnCamAddActive() override;
    void OnCamAddNumActive() override;
    void OnCommandReply() override;

    void OnRefresh();
    void AddRows(const std::vector<int>& rows);
    int FindRowByKey(uint32_t key) const;

    // What the tests look at and work.
    CListCtrlEx& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    bool AskCameraAccount(const std::string& name, std::string& account, std::string& password);
    void ListReply(const NVRLastReply& reply);
    void AddReply(const NVRLastReply& reply);
    void MoveReply(const NVRLastReply& reply);
    void ShowOldGroup(int row, const std::string& url);
    void Balloon(const std::wstring& text);

    CDlgNVRCameraAdd* m_owner;
    CamAddPendingIds m_pending;
    CTsButtonST m_refresh;
    CListCtrlEx m_list;
    CTsStaticText m_groupLabel;
    CTsButtonST m_groupButton;
    CPrepareCameraList m_queue;
};
