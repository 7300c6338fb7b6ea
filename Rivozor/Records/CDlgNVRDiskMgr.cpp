#include "CDlgNVRDiskMgr.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRDiskMgr::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRDiskMgr::CDlgNVRDiskMgr(CWnd* parent) : CPageStandIn(IDD, parent, {17}) {}
