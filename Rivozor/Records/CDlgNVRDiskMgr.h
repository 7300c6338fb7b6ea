#pragma once
// The configuration page of page type 17 (dialog 196), which manages the NVR's disks; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRDiskMgr : public CPageStandIn {
public:
    enum { IDD = 196 };
    explicit CDlgNVRDiskMgr(CWnd* parent = nullptr);
};
