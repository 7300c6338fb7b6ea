#pragma once
// The screens of the desktop, as monitors and display devices. The list comes from the toolkit
// (empty without a window-capable application); tests may inject their own.
//
// Coordinates are virtual-desktop pixels: a screen left of the primary one has a negative left
// edge. Right and bottom edges are exclusive. A monitor handle stands for a screen's place in the
// list at the time of the call.

#include "platform/core/win32_types.h"

#include <optional>
#include <string>
#include <vector>

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
using LPMONITORINFO = MONITORINFO*;

// The monitor that holds the point, or that has the largest overlap with the rectangle; outside
// every monitor, `flags` decides: a null handle, the primary monitor or the nearest one.
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
// Fails for an unknown handle or a size field other than sizeof(MONITORINFO).
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);

constexpr DWORD DISPLAY_DEVICE_ATTACHED_TO_DESKTOP = 0x1;
constexpr DWORD DISPLAY_DEVICE_PRIMARY_DEVICE = 0x4;
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;
constexpr DWORD DM_POSITION = 0x20;
constexpr DWORD DM_PELSWIDTH = 0x80000;
constexpr DWORD DM_PELSHEIGHT = 0x100000;

// The short form of the display-device record: it ends after the state flags.
struct DISPLAY_DEVICEW {
    DWORD cb;
    WCHAR DeviceName[32];
    WCHAR DeviceString[128];
    DWORD StateFlags;
};
using PDISPLAY_DEVICEW = DISPLAY_DEVICEW*;

// The fields of a display mode that the program reads.
struct DEVMODEW {
    WCHAR dmDeviceName[32];
    WORD dmSize;
    DWORD dmFields;
    POINT dmPosition;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
};

// Device `index` of the desktop (the device name must be null); FALSE past the last one.
BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, PDISPLAY_DEVICEW record, DWORD flags);
// The current settings (ENUM_CURRENT_SETTINGS) of the named device; FALSE for an unknown device
// or one that is not attached to the desktop.
BOOL EnumDisplaySettingsW(LPCWSTR device_name, DWORD mode, DEVMODEW* record);

namespace platform {

struct ScreenDescription {
    std::wstring name;         // device name, at most 31 characters are kept
    std::wstring description;  // at most 127 characters are kept
    RECT geometry;
    RECT work_area;
    bool primary = false;
    bool attached = true;      // a device present but not part of the desktop
};

// The screens in device order.
std::vector<ScreenDescription> Screens();

// Tests: replaces the toolkit's list; nullopt gives it back.
void SetScreensForTest(std::optional<std::vector<ScreenDescription>> screens);

}  // namespace platform
