#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ServerMan {

// What the model rules know of a camera. An unknown camera is the default record.
struct CameraModel {
    std::uint32_t deviceType = 0;
    std::uint32_t deviceSubType = 0;
    std::uint32_t videoParam1 = 0; // video standard: 1 selects the 25 frames-per-second series
    std::string serial;            // narrow text; may be empty
};

// The stream kinds the model offers, best first.
std::vector<std::uint32_t> ModelStreamKinds(const CameraModel& model);

// The stream class the model gives a requested kind (the low byte of the first-code limit).
std::uint32_t ModelStreamClass(const CameraModel& model, std::uint32_t streamKind);

// The resolution code of a stream kind on this model; 0 for a kind outside 1 to 12.
std::uint32_t ModelResolutionCode(const CameraModel& model, std::uint32_t streamKind);

// The frame rates the model offers, highest first.
std::vector<std::uint32_t> ModelFrameRates(const CameraModel& model);

// A requested frame rate snapped onto the model's scale.
std::uint32_t ModelSnapFrameRate(const CameraModel& model, std::uint32_t frameRate);

// The recommended bit rate of a stream, from the first table (scaled down for class-4 models)
// or, for the Ex form, from the second table; 0 when the stream has no table entry.
std::uint32_t ModelRecommendedBitrate(const CameraModel& model, std::uint32_t streamKind, std::uint32_t frameRate);
std::uint32_t ModelRecommendedBitrateEx(const CameraModel& model, std::uint32_t streamKind, std::uint32_t frameRate);

} // namespace ServerMan
