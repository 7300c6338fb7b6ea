#pragma once
// The configuration page of page type 5 (dialog 202), which sets the cameras' video analysis; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRCameraPeopleSet : public CPageStandIn {
public:
    enum { IDD = 202 };
    explicit CDlgNVRCameraPeopleSet(CWnd* parent = nullptr);
};
