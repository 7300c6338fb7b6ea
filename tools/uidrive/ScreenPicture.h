#pragma once
// A picture of what the user sees over a window: balloons, popups and message boxes are
// top-level windows of their own, which a picture of the window alone leaves out.

#include "platform/core/win32_types.h"

#include <string>

namespace uidrive {

// The window with its children and, at their places on the screen, every other shown
// top-level window that lies over it, in the order the screen stacks them, as a PNG file of the
// screen area they cover together.
bool SaveScreenPng(HWND window, const std::string& path);

}  // namespace uidrive
