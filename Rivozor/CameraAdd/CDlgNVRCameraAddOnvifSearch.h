#pragma once
// Sub-page 3 of the camera-add page (dialog 180): the ONVIF cameras the active NVR found, one row
// each, added with the account the operator gives, or moved when the NVR has them already.

#include "CamAddListPage.h"

#include <string>

class CDlgNVRCameraAddOnvifSearch : public CamAddListPage {
public:
    enum { IDD = 180 };
    enum : int { kColumnIP = 2, kColumnURL = 3 };
    explicit CDlgNVRCameraAddOnvifSearch(CDlgNVRCameraAdd* owner);

    BOOL OnInitDialog() override;

    void OnRefresh();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    bool ReadyToSend(NVRCameraRecord& record) override;
    // A new camera is added with the account the operator gives for it.
    bool ReadyToAdd(NVRCameraRecord& record) override;
    void OnShown() override;
    void ListCameras(const GetDynCamListReply& list) override;
    uint32_t AddedCameraKey(const NVRCameraRecord& added) const override;

private:
    bool AskCameraAccount(const std::string& name, std::string& account, std::string& password);

    CTsButtonST m_refresh;
};
