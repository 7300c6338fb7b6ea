#pragma once
// A nested message loop for tracking the mouse under capture (a press that may become a drag,
// a rubber band): the thread's events keep being dispatched, so the capturing window sees its
// mouse, key and timer messages through its own handlers, until the window loses the capture,
// is destroyed, or `done` says so.

#include "ui/messages.h"

#include <functional>

namespace platform::ui {

void RunCaptureLoop(HWND window, const std::function<bool()>& done);

}  // namespace platform::ui
