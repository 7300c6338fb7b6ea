#pragma once

#include <cstdint>
#include <span>

namespace ServerMan {

// Family codes carry option bits in bits 20-27; a masked comparison ignores them.
inline constexpr std::uint32_t kDeviceTypeOptionMask = 0xF00FFFFFu;

// Bit 30 marks the class-4 models.
inline constexpr bool IsClass4DeviceType(std::uint32_t deviceType)
{
    return (deviceType & 0x40000000u) != 0;
}

// One device type code of a model table: compared whole, or after the option bits are cleared.
struct DeviceTypeEntry {
    std::uint32_t code;
    bool masked;
    int group;
};

struct DeviceTypeMatch {
    int group = -1;       // -1: no entry matched
    bool viaMask = false; // matched by a masked entry
};

// Whole-code entries are tried first over the whole table, so that a full code listed in one
// group wins over a masked entry of another group that its masked form would also hit.
DeviceTypeMatch MatchDeviceType(std::uint32_t deviceType, std::span<const DeviceTypeEntry> table);

} // namespace ServerMan
