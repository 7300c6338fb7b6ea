#pragma once
// A configuration page whose own window is still to come: it keeps the contract that the
// configuration host relies on (built without a parent, created with its dialog id under the
// host, attached to the hub's page broadcast, shown exactly while the hub's active page is one
// of its types) and shows nothing else.

#include "CDialogChild.h"
#include "NVRCommandSinks.h"

#include <initializer_list>
#include <vector>

class CPageStandIn : public CDialogChild, public CNVRSetActiveSink {
public:
    CPageStandIn(UINT dialog_id, CWnd* parent, std::initializer_list<int> page_types);
    ~CPageStandIn() override;

    void OnSetActive() override;

private:
    std::vector<int> m_pageTypes;
};
