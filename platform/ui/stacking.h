#pragma once
// The order in which the shown top-level windows lie over one another. Not every window system
// tells it (the offscreen one keeps none), so the layer notes it as the program raises, lowers,
// shows and activates its windows, as Win32 keeps its z-order.

#include "ui/messages.h"

#include <vector>

namespace platform::ui {

// A top-level window comes above the others of its band, or goes below them all.
void NoteRaised(HWND window);
void NoteLowered(HWND window);
// Whether it stays above the windows that do not (HWND_TOPMOST, HWND_NOTOPMOST).
void NoteTopmost(HWND window, bool topmost);
// A popup's modal loop begins or ends: while it runs, the popup lies over the windows it
// blocks, the innermost loop's over all of them.
void NoteModalLoop(HWND window, bool running);

// The popup that a blocked (disabled) top-level window hands its activation to, as Win32 brings
// it forward when the user clicks the owner: the highest shown, enabled window it owns, directly
// or through other popups; nullptr when the window is not blocked or owns none.
HWND BlockingPopup(HWND owner);

// The shown top-level windows, the lowest first: an open drop-down list above all, those that
// stay on top above the rest, popups in a modal loop above the windows they block, each band in
// the order its windows were raised.
std::vector<HWND> StackingOrder();

}  // namespace platform::ui
