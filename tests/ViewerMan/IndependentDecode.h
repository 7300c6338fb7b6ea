#pragma once
// A decode of a bitstream by bare libavcodec, apart from the library under test, and the
// comparison of two 24-bit pictures.

#include <cstdint>
#include <string>
#include <vector>

namespace viewerman_test {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;  // top-down rows, 3 bytes a pixel, no padding
};

// The first picture of a whole H.264 (h264 true) or MPEG-4 Visual stream.
RgbPicture DecodeFirstPicture(const std::vector<uint8_t>& stream, bool h264);
// A 24-bit BMP file as written by the decoder's snapshot; empty picture on any fault.
RgbPicture ReadBmp(const std::string& path);
// Peak signal-to-noise ratio in dB (infinity for equal pictures); -1 for different sizes.
double Psnr(const RgbPicture& a, const RgbPicture& b);

}  // namespace viewerman_test
