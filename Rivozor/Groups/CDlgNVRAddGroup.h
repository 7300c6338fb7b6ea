#pragma once
// The configuration page of page type 1 (dialog 173), which adds a group under the selected one; a stand-in
// keeping the configuration host's page contract until the page itself is built.

#include "CPageStandIn.h"

class CDlgNVRAddGroup : public CPageStandIn {
public:
    enum { IDD = 173 };
    explicit CDlgNVRAddGroup(CWnd* parent = nullptr);
};
