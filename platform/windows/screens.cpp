/*
 * Answers Win32-style monitor and display-device queries from one list of screens, either the
 * injected one or Qt's. Each query takes a fresh copy through Screens(), so nothing is cached
 * between calls. The monitor functions see attached screens only, and a handle is a place in that
 * filtered list, while EnumDisplayDevicesW counts through the unfiltered one; the two numberings
 * differ once a detached screen comes before an attached one.
 */
#include "platform/windows/screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>

namespace {

std::mutex g_mutex;
std::optional<std::vector<platform::ScreenDescription>> g_injected;

RECT ToRect(const QRect& r)
{
    // Built from the width and height because QRect::right() and bottom() are inclusive: a screen
    // 1920 wide at x 0 gets right edge 1920, where QRect::right() gives 1919.
    return RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

std::vector<platform::ScreenDescription> ToolkitScreens()
{
    std::vector<platform::ScreenDescription> screens;
    // Qt's screen list needs a QGuiApplication; with a plain QCoreApplication, or none, the list
    // stays empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Trimming drops the joining space when the manufacturer or the model is empty.
        const QString description = (screen->manufacturer() + QLatin1Char(' ') + screen->model()).trimmed();
        screens.push_back({screen->name().toStdWString(), description.toStdWString(), ToRect(screen->geometry()),
                           ToRect(screen->availableGeometry()), screen == primary, true});
    }
    return screens;
}

// Only screens of the desktop count as monitors.
std::vector<platform::ScreenDescription> Monitors()
{
    auto screens = platform::Screens();
    screens.erase(std::remove_if(screens.begin(), screens.end(), [](const auto& s) { return !s.attached; }),
                  screens.end());
    return screens;
}

HMONITOR HandleOf(size_t index)
{
    // Counted from 1 so that a null handle can mean no monitor; GetMonitorInfoA takes the 1 off
    // again.
    return reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(index + 1));
}

bool Contains(const RECT& r, POINT p)
{
    // Half-open, so neighbours never both claim a point: x 1920 belongs to the screen that starts
    // there, not to the one that ends there.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

int64_t Overlap(const RECT& a, const RECT& b)
{
    const int64_t w = std::min<int64_t>(a.right, b.right) - std::max<int64_t>(a.left, b.left);
    const int64_t h = std::min<int64_t>(a.bottom, b.bottom) - std::max<int64_t>(a.top, b.top);
    // Both sides are checked before multiplying, since two negative ones would give a positive
    // area.
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between two rectangles (0 when they touch or overlap).
int64_t Distance(const RECT& a, const RECT& b)
{
    // The 1 makes up for the exclusive edge: a screen with right edge 1920 ends at pixel 1919, so
    // a point at x 2000 is 2000 - 1920 + 1 = 81 away.
    const int64_t dx = std::max<int64_t>({0, int64_t{b.left} - a.right + 1, int64_t{a.left} - b.right + 1});
    const int64_t dy = std::max<int64_t>({0, int64_t{b.top} - a.bottom + 1, int64_t{a.top} - b.bottom + 1});
    return dx * dx + dy * dy;
}

HMONITOR Fallback(const std::vector<platform::ScreenDescription>& monitors, const RECT& area, DWORD flags)
{
    if (monitors.empty() || flags == MONITOR_DEFAULTTONULL)
        return nullptr;
    if (flags == MONITOR_DEFAULTTOPRIMARY) {
        const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; });
        // When no monitor is marked primary, the first one stands in.
        return HandleOf(primary == monitors.end() ? 0 : static_cast<size_t>(primary - monitors.begin()));
    }
    // Any other flag value is treated as nearest; on equal distances the earlier monitor stays.
    size_t nearest = 0;
    for (size_t i = 1; i < monitors.size(); ++i)
        if (Distance(monitors[i].geometry, area) < Distance(monitors[nearest].geometry, area))
            nearest = i;
    return HandleOf(nearest);
}

template <size_t N>
void CopyName(WCHAR (&target)[N], const std::wstring& text)
{
    // Longer text is cut to leave room for the terminator: a 32-character field keeps 31.
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), n, target);
    target[n] = L'\0';
}

}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags)
{
    const auto monitors = Monitors();
    for (size_t i = 0; i < monitors.size(); ++i)
        if (Contains(monitors[i].geometry, point))
            return HandleOf(i);
    // The point becomes a one-pixel rectangle so that Fallback can measure it like any other area.
    return Fallback(monitors, RECT{point.x, point.y, point.x + 1, point.y + 1}, flags);
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags)
{
    if (!rect)
        return nullptr;
    const auto monitors = Monitors();
    size_t best = 0;
    int64_t bestOverlap = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const int64_t overlap = Overlap(monitors[i].geometry, *rect);
        // Starting from 0 with a strict comparison, an empty rectangle or one off every screen
        // goes to Fallback, and a tie keeps the earlier monitor. With screens of equal height
        // meeting at x 1920, a rectangle from 1800 to 2100 overlaps them by 120 and 180 columns,
        // so the second wins.
        if (overlap > bestOverlap) {
            best = i;
            bestOverlap = overlap;
        }
    }
    return bestOverlap > 0 ? HandleOf(best) : Fallback(monitors, *rect, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info)
{
    if (!info || info->cbSize != sizeof(MONITORINFO))
        return FALSE;
    const auto monitors = Monitors();
    const uintptr_t handle = reinterpret_cast<uintptr_t>(monitor);
    // Also turns down a handle kept from a time when more screens were attached.
    if (handle == 0 || handle > monitors.size())
        return FALSE;
    const auto& m = monitors[handle - 1];
    info->rcMonitor = m.geometry;
    info->rcWork = m.work_area;
    info->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, PDISPLAY_DEVICEW record, DWORD)
{
    if (device || !record)
        return FALSE;
    const auto screens = platform::Screens();
    if (index >= screens.size())
        return FALSE;
    const auto& s = screens[index];
    // Saved because the reset below clears the whole record, the caller's size field included.
    const DWORD size = record->cb;
    *record = DISPLAY_DEVICEW{};
    record->cb = size;
    CopyName(record->DeviceName, s.name);
    CopyName(record->DeviceString, s.description);
    record->StateFlags = (s.attached ? DISPLAY_DEVICE_ATTACHED_TO_DESKTOP : 0) |
                         (s.primary ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0);
    return TRUE;
}

BOOL EnumDisplaySettingsW(LPCWSTR device_name, DWORD mode, DEVMODEW* record)
{
    if (!device_name || !record || mode != ENUM_CURRENT_SETTINGS)
        return FALSE;
    for (const auto& s : platform::Screens()) {
        WCHAR name[32];
        // Compared in its cut form, since that is the name EnumDisplayDevicesW gives out for the
        // same screen.
        CopyName(name, s.name);
        if (!s.attached || std::wstring(name) != device_name)
            continue;
        const WORD size = record->dmSize;
        *record = DEVMODEW{};
        record->dmSize = size;
        CopyName(record->dmDeviceName, s.name);
        record->dmFields = DM_POSITION | DM_PELSWIDTH | DM_PELSHEIGHT;
        record->dmPosition = POINT{s.geometry.left, s.geometry.top};
        record->dmPelsWidth = static_cast<DWORD>(s.geometry.right - s.geometry.left);
        record->dmPelsHeight = static_cast<DWORD>(s.geometry.bottom - s.geometry.top);
        return TRUE;
    }
    return FALSE;
}

namespace platform {

std::vector<ScreenDescription> Screens()
{
    {
        std::lock_guard lock(g_mutex);
        // Returned as a copy made under the lock, so a later SetScreensForTest does not touch a
        // list already in use. An injected empty list counts as well: it means no screens, not a
        // return to Qt's.
        if (g_injected)
            return *g_injected;
    }
    return ToolkitScreens();
}

void SetScreensForTest(std::optional<std::vector<ScreenDescription>> screens)
{
    std::lock_guard lock(g_mutex);
    g_injected = std::move(screens);
}

}  // namespace platform
