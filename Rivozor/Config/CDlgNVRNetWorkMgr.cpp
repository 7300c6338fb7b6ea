#include "CDlgNVRNetWorkMgr.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRNetWorkMgr::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRNetWorkMgr::CDlgNVRNetWorkMgr(CWnd* parent) : CPageStandIn(IDD, parent, {15}) {}
