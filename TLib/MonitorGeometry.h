#pragma once

// Where the screens are: the whole rectangle and the work area (without docked bars) of a monitor,
// or of the monitor that the platform picks for a rectangle or a point with `flags`
// (MONITOR_DEFAULTTONULL, MONITOR_DEFAULTTOPRIMARY, MONITOR_DEFAULTTONEAREST), or for a window's
// rectangle. The empty rectangle (all zeros) when there is no such monitor.

#include "platform/windows/screens.h"
#include "platform/ui/window_ops.h"

RECT GetMonitorRect(HMONITOR monitor);
RECT GetMonitorRect(const RECT& rect, DWORD flags);
RECT GetMonitorRect(POINT point, DWORD flags);
RECT GetMonitorRect(HWND window, DWORD flags);
RECT GetMonitorWorkArea(HMONITOR monitor);
RECT GetMonitorWorkArea(const RECT& rect, DWORD flags);
RECT GetMonitorWorkArea(POINT point, DWORD flags);
RECT GetMonitorWorkArea(HWND window, DWORD flags);

// (0, 0, width, height) of the primary screen.
RECT GetScreenRect();
