#pragma once

#include <cstdint>
#include <optional>

#include "NVRCmdHeader.h"

// Bytes taken by count records of each bytes, or nothing when that passes what one
// message can carry (255 full segments); checked before the multiply can wrap.
inline std::optional<uint32_t> ListBytes(uint32_t count, uint32_t each) {
    constexpr uint32_t kMessageMax = kNVRMaxSegments * kNVRSegmentPayload;
    if (count > kMessageMax / each) return std::nullopt;
    return count * each;
}
