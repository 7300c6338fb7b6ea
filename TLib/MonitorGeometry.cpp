/*
 * Finds monitor rectangles by reducing each question to a monitor handle. A window becomes its
 * rectangle, a rectangle or point becomes the monitor the platform picks, and the handle overloads
 * read the result through Describe.
 */
#include "MonitorGeometry.h"

namespace {

bool Describe(HMONITOR monitor, MONITORINFO& info)
{
    info = MONITORINFO{};
    // The size must be set before the call, since GetMonitorInfoA uses it to recognise the
    // structure.
    info.cbSize = sizeof info;
    // The null test covers MONITOR_DEFAULTTONULL finding no monitor; the callers then return the
    // empty rectangle.
    return monitor && GetMonitorInfoA(monitor, &info);
}

// An invalid window has the empty rectangle, which no monitor holds.
RECT WindowArea(HWND window)
{
    RECT area{};
    GetWindowRect(window, &area);
    return area;
}

}  // namespace

RECT GetMonitorRect(HMONITOR monitor)
{
    MONITORINFO info;
    return Describe(monitor, info) ? info.rcMonitor : RECT{};
}

RECT GetMonitorWorkArea(HMONITOR monitor)
{
    MONITORINFO info;
    return Describe(monitor, info) ? info.rcWork : RECT{};
}

RECT GetMonitorRect(const RECT& rect, DWORD flags) { return GetMonitorRect(MonitorFromRect(&rect, flags)); }
RECT GetMonitorRect(POINT point, DWORD flags) { return GetMonitorRect(MonitorFromPoint(point, flags)); }
RECT GetMonitorWorkArea(const RECT& rect, DWORD flags) { return GetMonitorWorkArea(MonitorFromRect(&rect, flags)); }
RECT GetMonitorWorkArea(POINT point, DWORD flags) { return GetMonitorWorkArea(MonitorFromPoint(point, flags)); }
RECT GetMonitorRect(HWND window, DWORD flags) { return GetMonitorRect(WindowArea(window), flags); }
RECT GetMonitorWorkArea(HWND window, DWORD flags) { return GetMonitorWorkArea(WindowArea(window), flags); }

RECT GetScreenRect()
{
    // The primary monitor has its top-left corner at the origin of the desktop coordinates.
    const RECT primary = GetMonitorRect(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    return RECT{0, 0, primary.right - primary.left, primary.bottom - primary.top};
}
