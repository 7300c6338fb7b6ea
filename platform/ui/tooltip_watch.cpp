/*
 * Keeps a process-wide map from a watched window to the tooltips registered for it, and forwards
 * that window's mouse messages to each of them in the order they registered. Registering the same
 * pair twice delivers twice, and each unregistering removes one entry.
 */
#include "ui/tooltip_watch.h"

#include <algorithm>
#include <map>
#include <vector>

namespace platform::ui {

namespace {

std::map<HWND, std::vector<HWND>>& Watchers()
{
    // Never destroyed: a window may be destroyed by another object that ends at the process's exit.
    static auto* watchers = new std::map<HWND, std::vector<HWND>>;
    return *watchers;
}

}  // namespace

void WatchWindow(HWND window, HWND tooltip)
{
    Watchers()[window].push_back(tooltip);
}

void UnwatchWindow(HWND window, HWND tooltip)
{
    auto& watchers = Watchers();
    const auto it = watchers.find(window);
    if (it == watchers.end())
        return;
    if (const auto at = std::find(it->second.begin(), it->second.end(), tooltip); at != it->second.end())
        it->second.erase(at);
    if (it->second.empty())
        watchers.erase(it);
}

void TellWatchers(HWND window, UINT message, LPARAM point)
{
    const auto it = Watchers().find(window);
    if (it == Watchers().end())
        return;
    // A tooltip's handler may watch or unwatch while SendMessageW runs, which would invalidate the
    // list being walked, so the loop works on a copy.
    const std::vector<HWND> tooltips = it->second;
    const LPARAM packed = static_cast<LPARAM>((static_cast<ULONG_PTR>(message & 0xFFFF) << 32) | static_cast<DWORD>(point));
    for (HWND tooltip : tooltips)
        SendMessageW(tooltip, kToolWindowMouse, reinterpret_cast<WPARAM>(window), packed);
}

}  // namespace platform::ui
