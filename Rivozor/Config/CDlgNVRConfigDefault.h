#pragma once
// The configuration page of page type 18 (dialog 170), which holds the links to every other page; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRConfigDefault : public CPageStandIn {
public:
    enum { IDD = 170 };
    explicit CDlgNVRConfigDefault(CWnd* parent = nullptr);
};
