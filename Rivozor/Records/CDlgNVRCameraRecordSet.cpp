#include "CDlgNVRCameraRecordSet.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraRecordSet::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRCameraRecordSet::CDlgNVRCameraRecordSet(CWnd* parent) : CPageStandIn(IDD, parent, {7}) {}
