#include "CDlgNVRConfigDefault.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRConfigDefault::IDD, WS_CHILD, 0, {880, 440}, L"", {}}};
}

CDlgNVRConfigDefault::CDlgNVRConfigDefault(CWnd* parent) : CPageStandIn(IDD, parent, {18}) {}
