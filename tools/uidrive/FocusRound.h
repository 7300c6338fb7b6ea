#pragma once
// What a keyboard user meets of the focus: the round Tab takes through a window, and for every
// control it reaches, whether the control looks different while it has the focus.

#include "platform/core/win32_types.h"

#include <functional>
#include <vector>

namespace uidrive {

// Presses Tab from the control with the focus until the focus comes back to a control it has
// been on, at most `limit` times: the round, from the control it came back to (the one it
// started on, when that is a stop). Empty when the focus went nowhere or did not come round.
// `focused` runs at each control Tab reaches, while that control has the focus.
std::vector<HWND> TabRound(unsigned limit = 80, const std::function<void(HWND)>& focused = {});

struct FocusStop {
    HWND control;
    bool shows_focus;  // it looked different with the focus than after the focus moved on
};

// The controls the round of TabRound reaches, in the order it reaches them, each with whether
// it shows the focus. Edits and combo boxes show it by their caret and highlight and are left
// out. `focused` runs as for TabRound (to take the window's picture).
std::vector<FocusStop> FocusCueRound(unsigned limit, const std::function<void(HWND)>& focused = {});

// Whether the window looks the same as it did at `before` (a picture taken by LookOf).
bool LooksAsBefore(HWND window, const std::vector<unsigned char>& before);
// The window's pixels as the screen shows them now, for LooksAsBefore.
std::vector<unsigned char> LookOf(HWND window);

}  // namespace uidrive
