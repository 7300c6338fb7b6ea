#include "CDlgNVRAddGroup.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRAddGroup::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRAddGroup::CDlgNVRAddGroup(CWnd* parent) : CPageStandIn(IDD, parent, {1}) {}
