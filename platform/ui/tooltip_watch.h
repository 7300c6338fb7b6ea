#pragma once
// Tooltips that watch the pointer over their tools' windows themselves (TTF_SUBCLASS): the
// layer tells them of every mouse message those windows get.

#include "ui/messages.h"

namespace platform::ui {

// The message a watching tooltip receives: wParam the window, lParam the point (low 32 bits)
// and the mouse message (bits 32-47).
constexpr UINT kToolWindowMouse = 0x7F01;

void WatchWindow(HWND window, HWND tooltip);
void UnwatchWindow(HWND window, HWND tooltip);
// Called after a mouse message reached `window`.
void TellWatchers(HWND window, UINT message, LPARAM point);

}  // namespace platform::ui
