#include "ui/dialog_template.h"

#include <map>

namespace {

std::map<UINT, DialogTemplate>& Templates()
{
    static std::map<UINT, DialogTemplate> templates;
    return templates;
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
