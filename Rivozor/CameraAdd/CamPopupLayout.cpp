/*
 * Gives the controls of the credential popups one common look.
 */
#include "CamPopupLayout.h"

namespace campopup {

void Skin(CDialogBase& dialog, std::initializer_list<CTsButtonST*> buttons, std::initializer_list<CTsStaticText*> statics,
          std::initializer_list<CTsEditBase*> edits)
{
    bool first = true;
    for (CTsButtonST* button : buttons) {
        // Position alone decides the look: the first button gets 3 and the others 4.
        dialog.SkinButton(button, first ? 3 : 4, 1);
        first = false;
    }
    for (CTsStaticText* text : statics)
        dialog.SkinStatic(text);
    for (CTsEditBase* edit : edits)
        dialog.SkinEditEx(edit, 0xB3A8A4);
}

void MakePasswordBox(CTsEditBase& edit)
{
    edit.ModifyStyle(0, ES_PASSWORD);
    // Setting the style on an existing edit does not give it a mask character, so that is set
    // separately.
    edit.SetPasswordChar(L'*');
    edit.SetWindowText(L"");
}

}  // namespace campopup
