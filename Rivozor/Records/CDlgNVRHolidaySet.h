#pragma once
// The configuration page of page type 14 (dialog 136), which keeps the holidays; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRHolidaySet : public CPageStandIn {
public:
    enum { IDD = 136 };
    explicit CDlgNVRHolidaySet(CWnd* parent = nullptr);
};
