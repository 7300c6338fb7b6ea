#include "CDlgNVRSysDnyInfo.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRSysDnyInfo::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRSysDnyInfo::CDlgNVRSysDnyInfo(CWnd* parent) : CPageStandIn(IDD, parent, {16}) {}
