#include "CDlgNVRBasicSet.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRBasicSet::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRBasicSet::CDlgNVRBasicSet(CWnd* parent) : CPageStandIn(IDD, parent, {12}) {}
