#pragma once

#include <cstdint>

namespace ServerMan {

// A rectangle in the decoded picture's pixel space.
struct PTZ3DRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The camera's position in its model's units; on success all four words are rewritten.
struct PTZ3DPositionRecord {
    std::int32_t pan = 0;
    std::int32_t tilt = 0;
    std::int32_t zoom = 0;
    std::int32_t result = 0;
};

// Result bits of CalcPTZ3DPosition.
inline constexpr std::uint32_t kPTZ3DPanChanged = 1;
inline constexpr std::uint32_t kPTZ3DTiltChanged = 2;
inline constexpr std::uint32_t kPTZ3DZoomChanged = 4;

bool IsPTZ3DModel(std::uint32_t deviceType);

// Turns and zooms the camera so that the rectangle drawn on its picture fills the picture.
// Returns the result bits, 0 when there is nothing to do or the input cannot be computed
// (unknown model, null record, negative position, empty picture); the record is then untouched.
std::uint32_t CalcPTZ3DPosition(std::uint32_t deviceType, std::uint32_t subType, std::uint32_t typeExtra,
                                std::uint8_t qualityCode, std::int32_t width, std::int32_t height,
                                PTZ3DRect rect, PTZ3DPositionRecord* record);

} // namespace ServerMan
