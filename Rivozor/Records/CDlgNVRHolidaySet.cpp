#include "CDlgNVRHolidaySet.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRHolidaySet::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRHolidaySet::CDlgNVRHolidaySet(CWnd* parent) : CPageStandIn(IDD, parent, {14}) {}
