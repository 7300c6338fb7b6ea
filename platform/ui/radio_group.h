#pragma once
// The groups of a window's controls, as a dialog marks them: a group runs from a control with
// WS_GROUP to the control before the next one with it (the window's first control begins one
// unmarked). The radio buttons of a group are one choice and one stop: Tab lands on the button
// chosen, and the arrows move the choice along the group.

#include "platform/core/win32_types.h"

#include <vector>

namespace platform::ui {

// The siblings of `control`'s group in the order they were made, `control` among them.
std::vector<HWND> GroupOf(HWND control);
// Whether the control is a button that tells the dialog it is a radio button (a skinned one
// drawn by its owner says so too).
bool IsRadioButton(HWND control);
// The radio buttons of the group of `radio`, in their order.
std::vector<HWND> RadioGroupOf(HWND radio);
// The button of `radio`'s group that Tab lands on: the checked one, else the first; hidden and
// disabled buttons are passed over. Null when none is shown and enabled.
HWND ChosenRadio(HWND radio);
// The shown, enabled radio button of the group after `radio` (before it when `back`), round the
// group's ends; null when there is no other.
HWND NextRadio(HWND radio, bool back);

}  // namespace platform::ui
