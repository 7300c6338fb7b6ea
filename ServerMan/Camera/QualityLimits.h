#pragma once

#include <cstdint>
#include <string_view>

namespace ServerMan {

// Brings a requested stream kind (first quality code, 1 to 12) to the one the camera's model
// supports; 0 for a code outside 1 to 12. The sub type is accepted for the callers' sake and unused.
std::uint32_t LimitFirstQualityCode(std::uint32_t deviceType, std::uint32_t deviceSubType,
                                    std::uint32_t videoParam1, std::uint32_t code, std::string_view serial);

// Brings a requested frame rate (second quality code) onto the 30 or 25 frames-per-second scale of
// the camera's model, given the already limited first code.
std::uint32_t LimitSecondQualityCode(std::uint32_t deviceType, std::uint32_t deviceSubType,
                                     std::uint32_t videoParam1, std::uint32_t limitedFirstCode,
                                     std::uint32_t code);

// The sub-model number a serial carries: read from its fourth character when the serial has at
// least 20 characters and its sixth character is "O" (either case); 0 otherwise.
std::uint32_t SerialSubModel(std::string_view serial);

// Whether a sub-model number selects the reduced variant of its family.
inline constexpr bool IsReducedSubModel(std::uint32_t subModel)
{
    return subModel >= 2 && subModel <= 10;
}

// The frame-rate scales: 0 gives 1, 1 to 7 stay, then 10/15/30 or 8/12/25 by range.
std::uint32_t FrameRateScale30(std::uint32_t code);
std::uint32_t FrameRateScale25(std::uint32_t code);

} // namespace ServerMan
