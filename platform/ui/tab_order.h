#pragma once
// The order Tab walks through a dialog's controls. A child dialog marked WS_EX_CONTROLPARENT
// (every page made from a template as a child) is no stop of its own: its controls take its
// place among its parent's, so Tab runs through a window and the page shown in it as one list.
// Within a window the order is the order of creation, that is the order of a control table,
// and the pages in it go in top to bottom before the first of its controls below their top.
// The radio buttons of a group (radio_group.h) are one stop, on the button chosen, where the
// first of them that is a stop stands.

#include "platform/core/win32_types.h"

#include <vector>

namespace platform::ui {

// The window whose tab stops the keys of `dialog` walk: the outermost dialog that `dialog` is
// part of through control parents.
HWND NavigationRoot(HWND dialog);
// The tab stops under `root` in Tab's order: shown, enabled, WS_TABSTOP; inside control
// parents that are shown and enabled; a group of radio buttons once.
std::vector<HWND> TabStopsOf(HWND root);
// The stop after `from` (before it when `back`), wrapping round; `from` may be any window under
// `root` or none, then Tab starts at the first stop and Shift+Tab at the last. Null: no stops.
HWND NextTabStop(HWND root, HWND from, bool back);
// A page just opened takes the focus on its first tab stop, unless the focus already is on one
// of its shown controls or in another window (a popup in front).
void EnterPage(HWND page);

}  // namespace platform::ui
