#pragma once
// Where a popup opens when nothing of its own places it: centred over its owner's top-level
// window, or on the primary screen without a shown owner, and kept inside that screen's work
// area, as desktop toolkits place their dialogs.

#include "ui/messages.h"

namespace platform::ui {

// Moves the top-level `popup` to that place. `owner` may be null or a child window.
void CentrePopupOverOwner(HWND popup, HWND owner);

}  // namespace platform::ui
