#include "CDlgNVRCameraPeopleSet.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraPeopleSet::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRCameraPeopleSet::CDlgNVRCameraPeopleSet(CWnd* parent) : CPageStandIn(IDD, parent, {5}) {}
