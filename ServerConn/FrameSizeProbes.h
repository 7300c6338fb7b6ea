#pragma once

// Picture sizes from the headers at the start of a frame's payload. Each probe sets width and
// height to 0 first, reads only inside the given bytes and returns true with a size, or false.

#include <cstdint>

namespace ServerConn {

// The first MPEG-4 Visual video object layer header, read by its syntax: the size of a
// rectangular layer; another shape, a broken marker bit or a cut header gives no size.
bool ProbeMpeg4VolSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height);
// The H.264 sequence parameter set among the NAL units before the frame's first slice: the
// coded size (cropping not applied), 1088 rows reported as 1080.
bool ProbeH264SpsSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height);
// Thermal-sensor frame header: sensor size times the scale.
bool ProbeThermalSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height);
// Thermal wrapper around an H.264 stream.
bool ProbeThermalWrapperSize(const uint8_t* data, int64_t length, int32_t& width, int32_t& height);

}  // namespace ServerConn
