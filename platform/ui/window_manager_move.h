#pragma once
// A move of a top-level window handed to an X11 window manager from the point where the user
// pressed, not from where the pointer is when the drag is recognised: the window manager keeps
// the window at the same place under the pointer as at the press, so it does not trail by the
// drag distance.

#include <QPoint>

class QWindow;

namespace platform::ui {

// Asks the window manager to move window with the left button held since a press at
// pressed_at (global, in the toolkit's coordinates). False when the platform is not X11 or its
// window manager does not move windows on request; nothing is asked then.
bool StartWindowManagerMove(QWindow& window, QPoint pressed_at);

}  // namespace platform::ui
