#include "CDlgNVRInfo.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRInfo::IDD, WS_CHILD, 0, {880, 42}, L"", {}}};
}

CDlgNVRInfo::CDlgNVRInfo(CWnd* parent)
    : CPageStandIn(IDD, parent, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
{
}
