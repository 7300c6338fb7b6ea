#include "CDlgNVRServerSet.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRServerSet::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRServerSet::CDlgNVRServerSet(CWnd* parent) : CPageStandIn(IDD, parent, {12}) {}
