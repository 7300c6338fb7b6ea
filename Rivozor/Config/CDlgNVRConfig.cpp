#include "CDlgNVRConfig.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRConfig::IDD, WS_CHILD, 0, {880, 520}, L"", {}}};
}

CDlgNVRConfig::CDlgNVRConfig() : CDialogChild(IDD, nullptr) {}
