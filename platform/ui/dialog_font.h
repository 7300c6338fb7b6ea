#pragma once
// The font of the dialogs made from templates. As a dialog manager gives the font of a
// resource script's dialog to the dialog and each control as it makes them, a dialog made
// from a template here gets this font, and so does each of its controls; a control's set-up
// may give it another afterwards. Without a source the controls keep the system's font.

#include "gdi/gdi_handles.h"

#include <functional>

namespace platform::ui {

// Asked at each dialog's creation; a source answering null gives no font. An empty function
// takes the source away.
void SetDialogFontSource(std::function<HFONT()> source);
HFONT DialogFont();

}  // namespace platform::ui
