#pragma once
// A list header whose column widths stay as set: its window procedure is replaced by one that
// shows no sizing cursor and swallows a press on a divider. The replaced procedure is kept in a
// window property of the header, named by the caller, so that each list's procedure finds it.

#include "platform/windows/window.h"

// Replaces the header's procedure by `procedure` unless the property already holds one.
void FixHeaderColumns(HWND header, const wchar_t* property, WNDPROC procedure);
// The body of such a procedure: answers or drops what moves a divider, passes the rest on.
LRESULT FixedHeaderMessage(const wchar_t* property, HWND header, UINT message, WPARAM wParam, LPARAM lParam);
