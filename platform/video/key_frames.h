#pragma once
// Whether a compressed frame can start decoding by itself: an H.264 access unit with an IDR
// slice or a sequence parameter set, an MPEG-4 Visual frame with a sequence or object-layer
// header or an intra-coded VOP.

#include <cstddef>
#include <cstdint>

namespace platform::video {

bool IsKeyFrame(bool h264, const uint8_t* data, size_t length);

}  // namespace platform::video
