#pragma once
// The configuration page of page type 15 (dialog 188), which holds the network pages; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRNetWorkMgr : public CPageStandIn {
public:
    enum { IDD = 188 };
    explicit CDlgNVRNetWorkMgr(CWnd* parent = nullptr);
};
