#include "CDlgNVRAccountSet.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRAccountSet::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRAccountSet::CDlgNVRAccountSet(CWnd* parent) : CPageStandIn(IDD, parent, {9, 10, 11}) {}
