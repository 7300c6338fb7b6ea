#pragma once
// Works windows as a user would: the pointer and the keyboard reach them through the toolkit's
// own input events, so every handler on the way (hit testing, capture, notifications, dialog
// keys) runs as it does for a person. For the tests and the lab driver.

#include "platform/core/win32_types.h"

#include <functional>
#include <string>

namespace uidrive {

// A left click at a point of the window's client area (its centre when no point is given).
void Click(HWND window, POINT client_point);
void Click(HWND window);
void DoubleClick(HWND window, POINT client_point);
// One key press per character into an edit.
void Type(HWND edit, const std::wstring& text);
// Runs the event loop until done() holds or the time (real milliseconds) is up; done().
bool WaitUntil(const std::function<bool()>& done, unsigned ms);
// The window with its children as the screen shows it, as a PNG file.
bool SavePng(HWND window, const std::string& path);

}  // namespace uidrive
