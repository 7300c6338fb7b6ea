#pragma once
// Sub-page 7 of the camera-add page (dialog 181): ONVIF cameras entered by URL, listed and then
// added to the NVR as kind 32, or moved when the NVR has a camera of that URL.

#include "CAddCameraByOnvif.h"
#include "CamAddTypedPage.h"

class CDlgNVRCameraAddOnvifStatic : public CamAddTypedPage {
public:
    enum { IDD = 181 };
    enum : int { kColumnAccount = 2, kColumnUrl = 3 };
    explicit CDlgNVRCameraAddOnvifStatic(CDlgNVRCameraAdd* owner);

    void OnAddToList() override;
    // Queues and lists one entered camera; false (with a balloon) when its URL is queued already.
    bool QueueEntry(const OnvifCameraEntry& entry);
};
