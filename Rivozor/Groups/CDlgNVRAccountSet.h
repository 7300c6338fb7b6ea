#pragma once
// The configuration page of page types 9, 10, 11 (dialog 132), which keeps the NVR's accounts and their cameras; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRAccountSet : public CPageStandIn {
public:
    enum { IDD = 132 };
    explicit CDlgNVRAccountSet(CWnd* parent = nullptr);
};
