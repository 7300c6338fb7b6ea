#pragma once
// What the two camera credential popups share: their control ids and their skinning.

#include "CDialogBase.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"

#include <initializer_list>

namespace campopup {

enum : int {
    kClose = 1105,
    kPassword = 1201,
    kPasswordLabel = 1202,
    kNameLabel = 1203,
    kName = 1204,
    kAccountLabel = 1206,
    kAccount = 1128,
};

// The close button first, then OK and Cancel.
void Skin(CDialogBase& dialog, std::initializer_list<CTsButtonST*> buttons, std::initializer_list<CTsStaticText*> statics,
          std::initializer_list<CTsEditBase*> edits);
void MakePasswordBox(CTsEditBase& edit);

}  // namespace campopup
