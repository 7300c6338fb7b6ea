#pragma once
// What a keyboard user sees of the focus: Tab pressed round a window, and for every control it
// reaches, whether the control looks different while it has the focus.

#include "platform/core/win32_types.h"

#include <functional>
#include <vector>

namespace uidrive {

struct FocusStop {
    HWND control;
    bool shows_focus;  // it looked different with the focus than after the focus moved on
};

// Presses Tab from the control with the focus until the focus comes back to a control it has
// been on, or nowhere, at most `limit` times. Edits and combo boxes show the focus by their
// caret and highlight and are left out. `focused` runs at each stop while its control has the
// focus (to take its picture).
std::vector<FocusStop> TabRound(int limit, const std::function<void(HWND)>& focused = {});

// Whether the window looks the same as it did at `before` (a picture taken by LookOf).
bool LooksAsBefore(HWND window, const std::vector<unsigned char>& before);
// The window's pixels as the screen shows them now, for LooksAsBefore.
std::vector<unsigned char> LookOf(HWND window);

}  // namespace uidrive
