/*
 * Takes a snapshot of the desktop's displays and answers questions about it by index.
 * CreateDisplayList does all the querying; the getters read only the stored vectors, so a later
 * change of displays shows up only in a new list. The narrow getters convert the result of the
 * wide ones.
 */
#include "DisplayList.h"

#include "CodePages.h"

#include <new>

namespace {

bool InRange(const DisplayList* list, uint32_t index)
{
    return list && index < list->devices.size();
}

// The name fields end at their first null or at their size.
template <std::size_t N>
std::wstring FieldText(const WCHAR (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != L'\0') ++n;
    return std::wstring(field, n);
}

}  // namespace

DisplayList* CreateDisplayList()
{
    auto* list = new (std::nothrow) DisplayList;
    if (!list) return nullptr;
    for (DWORD i = 0;; ++i) {
        // Zeroed on each pass, and cb must hold the structure size before the call.
        DISPLAY_DEVICEW device{};
        device.cb = sizeof device;
        if (!EnumDisplayDevicesW(nullptr, i, &device, 0)) break;
        if (!(device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)) continue;
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        // A device without a current mode is skipped before either push, which keeps the two
        // vectors in step. List indexes can therefore be lower than the platform's device numbers.
        if (!EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode)) continue;
        list->devices.push_back(device);
        list->modes.push_back(mode);
    }
    return list;
}

void DestroyDisplayList(DisplayList* list)
{
    delete list;
}

int32_t GetDisplayCount(const DisplayList* list)
{
    return list ? static_cast<int32_t>(list->devices.size()) : 0;
}

RECT GetDisplayRect(const DisplayList* list, uint32_t index)
{
    if (!InRange(list, index)) return RECT{};
    const DEVMODEW& m = list->modes[index];
    // Right and bottom are position plus size: a 1280 by 1024 display at (1920, 0) gives {1920, 0,
    // 3200, 1024}.
    return RECT{m.dmPosition.x, m.dmPosition.y, m.dmPosition.x + static_cast<LONG>(m.dmPelsWidth),
                m.dmPosition.y + static_cast<LONG>(m.dmPelsHeight)};
}

uint32_t GetDisplayStateFlags(const DisplayList* list, uint32_t index)
{
    return InRange(list, index) ? list->devices[index].StateFlags : 0;
}

bool IsPrimaryDisplay(const DisplayList* list, uint32_t index)
{
    // A bad index yields flags of 0 and so false.
    return (GetDisplayStateFlags(list, index) & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
}

std::wstring GetDisplayDeviceNameW(const DisplayList* list, uint32_t index)
{
    return InRange(list, index) ? FieldText(list->devices[index].DeviceName) : std::wstring();
}

std::string GetDisplayDeviceNameA(const DisplayList* list, uint32_t index)
{
    return ToString(GetDisplayDeviceNameW(list, index));
}

std::wstring GetDisplayDescriptionW(const DisplayList* list, uint32_t index)
{
    return InRange(list, index) ? FieldText(list->devices[index].DeviceString) : std::wstring();
}

std::string GetDisplayDescriptionA(const DisplayList* list, uint32_t index)
{
    return ToString(GetDisplayDescriptionW(list, index));
}
