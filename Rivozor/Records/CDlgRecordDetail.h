#pragma once
// The configuration page of page type 8 (dialog 186), which shows the recording details; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgRecordDetail : public CPageStandIn {
public:
    enum { IDD = 186 };
    explicit CDlgRecordDetail(CWnd* parent = nullptr);
};
