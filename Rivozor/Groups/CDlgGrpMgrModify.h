#pragma once
// The configuration page of page type 3 (dialog 174), which changes groups and cameras; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgGrpMgrModify : public CPageStandIn {
public:
    enum { IDD = 174 };
    explicit CDlgGrpMgrModify(CWnd* parent = nullptr);
};
