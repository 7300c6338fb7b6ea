#include "CDlgNVRCameraCommonSet.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraCommonSet::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRCameraCommonSet::CDlgNVRCameraCommonSet(CWnd* parent) : CPageStandIn(IDD, parent, {4}) {}
