#pragma once
// The thread's own tooltip: windows that call EnableToolTips are asked on every mouse move
// which tool lies under the pointer (CWnd::OnToolHitTest); the tooltip shows that tool's text
// and asks the tool's window for it when the text is a callback (TTN_NEEDTEXTW).

#include "ui/messages.h"

namespace platform::ui {

// Null until some window of the thread enabled tooltips and the pointer found a tool.
HWND ThreadToolTip();

// A window turns its tooltips on or off; the thread's tooltip goes with the last one.
void SetToolTipsEnabled(HWND window, bool on);

// Called after a mouse message reached `window` (point in its client coordinates).
void FilterToolTip(HWND window, UINT message, LPARAM point);

}  // namespace platform::ui
