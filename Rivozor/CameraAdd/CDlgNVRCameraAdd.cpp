#include "CDlgNVRCameraAdd.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraAdd::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRCameraAdd::CDlgNVRCameraAdd(CWnd* parent) : CPageStandIn(IDD, parent, {2}) {}
