#pragma once
// The configuration page of page type 2 (dialog 138), which adds cameras to the active NVR; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRCameraAdd : public CPageStandIn {
public:
    enum { IDD = 138 };
    explicit CDlgNVRCameraAdd(CWnd* parent = nullptr);
};
