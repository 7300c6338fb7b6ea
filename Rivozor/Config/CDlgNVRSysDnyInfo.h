#pragma once
// The configuration page of page type 16 (dialog 192), which shows the NVR's live figures; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRSysDnyInfo : public CPageStandIn {
public:
    enum { IDD = 192 };
    explicit CDlgNVRSysDnyInfo(CWnd* parent = nullptr);
};
