/*
 * Looks a device type code up in a model table in two passes and returns the group of the first
 * hit.
 */
#include "Camera/DeviceTypeMatch.h"

namespace ServerMan {

DeviceTypeMatch MatchDeviceType(std::uint32_t deviceType, std::span<const DeviceTypeEntry> table)
{
    for (const DeviceTypeEntry& entry : table) {
        if (!entry.masked && entry.code == deviceType)
            return {entry.group, false};
    }
    // Just the searched code is masked, so a masked entry can match only if its own bits 20-27 are
    // clear.
    const std::uint32_t masked = deviceType & kDeviceTypeOptionMask;
    for (const DeviceTypeEntry& entry : table) {
        if (entry.masked && entry.code == masked)
            return {entry.group, true};
    }
    return {};
}

} // namespace ServerMan
