#pragma once
// The configuration page of page type 4 (dialog 145), which sets the cameras' picture quality; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRCameraCommonSet : public CPageStandIn {
public:
    enum { IDD = 145 };
    explicit CDlgNVRCameraCommonSet(CWnd* parent = nullptr);
};
