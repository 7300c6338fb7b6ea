#pragma once
// The configuration page of page type 12 (dialog 135), which sets the NVR's name and administrator password; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRBasicSet : public CPageStandIn {
public:
    enum { IDD = 135 };
    explicit CDlgNVRBasicSet(CWnd* parent = nullptr);
};
