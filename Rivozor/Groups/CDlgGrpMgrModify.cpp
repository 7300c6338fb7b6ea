#include "CDlgGrpMgrModify.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgGrpMgrModify::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgGrpMgrModify::CDlgGrpMgrModify(CWnd* parent) : CPageStandIn(IDD, parent, {3}) {}
