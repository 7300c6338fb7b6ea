#pragma once
// The strip below the configuration pages that names the NVR being configured (dialog 156);
// visible whenever a configuration page is active.

#include "CPageStandIn.h"

class CDlgNVRInfo : public CPageStandIn {
public:
    enum { IDD = 156 };
    explicit CDlgNVRInfo(CWnd* parent = nullptr);
};
