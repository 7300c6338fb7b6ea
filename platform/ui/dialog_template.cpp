#include "ui/dialog_template.h"

#include <map>

namespace {

std::map<UINT, DialogTemplate>& Templates()
{
    // Never destroyed: a dialog may be made or destroyed by another object at the process's exit.
    static auto* templates = new std::map<UINT, DialogTemplate>;
    return *templates;
}

}  // namespace

DialogTemplateRegistration::DialogTemplateRegistration(const DialogTemplate& dialog)
{
    Templates().insert_or_assign(dialog.id, dialog);
}

namespace platform::ui {

const DialogTemplate* FindDialogTemplate(UINT id)
{
    const auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : &it->second;
}

}  // namespace platform::ui
