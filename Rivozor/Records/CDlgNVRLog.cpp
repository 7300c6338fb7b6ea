#include "CDlgNVRLog.h"

#include "ui/dialog_template.h"

namespace {
const DialogTemplateRegistration kRegistration{{CDlgNVRLog::IDD, WS_CHILD, 0, {880, 520}, L"", {}}};
}

CDlgNVRLog::CDlgNVRLog() : CDialogChild(IDD, nullptr) {}
