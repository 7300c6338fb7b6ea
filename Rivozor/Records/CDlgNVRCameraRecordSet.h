#pragma once
// The configuration page of page type 7 (dialog 146), which sets the cameras' recording policy; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRCameraRecordSet : public CPageStandIn {
public:
    enum { IDD = 146 };
    explicit CDlgNVRCameraRecordSet(CWnd* parent = nullptr);
};
