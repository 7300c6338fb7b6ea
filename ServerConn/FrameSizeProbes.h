#pragma once

// Picture sizes from the headers at the start of a frame's payload. Each probe sets width and
// height to 0 first, reads only inside the given bytes and returns true with a size, or false.

#include <cstdint>

namespace ServerConn {

// MPEG-4 Visual video object layer at fixed bit positions: the layout with an object layer
// identifier, a four-bit aspect ratio, no layer control parameters, rectangular shape and a
// fixed VOP rate. A header whose start code or marker bits are not where that layout puts
// them gives no size.
bool ProbeMpeg4VolSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height);
// The first NAL unit after a start code, when it is an H.264 sequence parameter set: the coded
// size (cropping not applied), 1088 rows reported as 1080.
bool ProbeH264SpsSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height);
// Thermal-sensor frame header: sensor size times the scale.
bool ProbeThermalSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height);
// Thermal wrapper around an H.264 stream.
bool ProbeThermalWrapperSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height);

}  // namespace ServerConn
