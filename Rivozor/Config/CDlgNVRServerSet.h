#pragma once
// The configuration page of page type 12 (dialog 134), which sets the NVR's servers; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRServerSet : public CPageStandIn {
public:
    enum { IDD = 134 };
    explicit CDlgNVRServerSet(CWnd* parent = nullptr);
};
