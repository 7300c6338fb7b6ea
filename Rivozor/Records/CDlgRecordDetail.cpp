#include "CDlgRecordDetail.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgRecordDetail::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgRecordDetail::CDlgRecordDetail(CWnd* parent) : CPageStandIn(IDD, parent, {8}) {}
