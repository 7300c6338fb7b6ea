#pragma once
// Sub-page 6 of the camera-add page (dialog 144): cameras typed in by address, port, name,
// password and serial, listed and then added to the NVR as kind 1, or moved when the NVR has them.

#include "CamAddTypedPage.h"
#include "CamEntryChecks.h"

class CDlgNVRCameraAddIPPort : public CamAddTypedPage {
public:
    enum { IDD = 144 };
    enum : int { kColumnIP = 2, kColumnSerial = 3 };
    explicit CDlgNVRCameraAddIPPort(CDlgNVRCameraAdd* owner);

    void OnAddToList() override;
    // Queues and lists one typed-in camera; false (with a balloon) when its serial is queued already.
    bool QueueEntry(const IPCameraEntry& entry);
};
