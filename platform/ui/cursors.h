#pragma once
// Pointer shapes. The system cursors are shared and never destroyed. WM_SETCURSOR goes to the
// window under the pointer before each mouse move; its default handling shows the arrow, and
// SetCursor changes the shape shown over that window until the next move.

#include "platform/core/win32_types.h"

#include <cstdint>

inline LPCWSTR MakeCursorName(std::uintptr_t id) { return reinterpret_cast<LPCWSTR>(id); }
inline const LPCWSTR IDC_ARROW = MakeCursorName(32512);
inline const LPCWSTR IDC_IBEAM = MakeCursorName(32513);
inline const LPCWSTR IDC_WAIT = MakeCursorName(32514);
inline const LPCWSTR IDC_CROSS = MakeCursorName(32515);
inline const LPCWSTR IDC_SIZEALL = MakeCursorName(32646);
inline const LPCWSTR IDC_NO = MakeCursorName(32648);
inline const LPCWSTR IDC_HAND = MakeCursorName(32649);

// A system cursor (null instance and an IDC_ name); null for anything else, since the program
// has no cursor resources.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
// Returns the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// TRUE for the shared system cursors, which stay.
BOOL DestroyCursor(HCURSOR cursor);

namespace platform::ui {

// The window whose pointer shape SetCursor changes: the one the pointer is over.
void SetCursorWindow(HWND window);

}  // namespace platform::ui
