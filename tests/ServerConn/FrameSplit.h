#pragma once

// The multi-frame bitstreams of tests/ServerConn/frames cut into frames, as a camera sends them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace servermsg_test {

// Where each start code (0x000001) of a bitstream begins its unit, the byte after it at
// `at + 3`.
inline std::vector<size_t> StartCodes(const std::vector<uint8_t>& stream)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i + 3 < stream.size(); ++i) {
        if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1) {
            starts.push_back(i);
            i += 2;
        }
    }
    return starts;
}

// A multi-frame stream cut into the frames a camera sends one by one: H.264 access units
// (a new one at a delimiter, at parameter sets or SEI after a slice, or at a slice whose first
// macroblock is 0 after a slice), MPEG-4 Visual VOPs (a new frame at a VOP, group or sequence
// header after a VOP). Headers before the first picture go with it.
inline std::vector<std::vector<uint8_t>> SplitFrames(const std::vector<uint8_t>& stream, bool h264)
{
    std::vector<std::vector<uint8_t>> frames;
    const std::vector<size_t> starts = StartCodes(stream);
    size_t frame_start = 0;
    bool has_picture = false;
    for (const size_t at : starts) {
        if (at + 4 >= stream.size())
            break;
        const uint8_t code = stream[at + 3];
        bool picture = false;
        bool opens = false;
        if (h264) {
            const int type = code & 0x1F;
            picture = type == 1 || type == 5;
            opens = type == 9 || type == 6 || type == 7 || type == 8 || (picture && (stream[at + 4] & 0x80) != 0);
        } else {
            picture = code == 0xB6;
            opens = picture || code == 0xB3 || code == 0xB0;
        }
        if (opens && has_picture) {
            // A four-byte start code's leading zero goes with the unit it starts.
            const size_t begin = at > 0 && stream[at - 1] == 0 ? at - 1 : at;
            frames.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(frame_start),
                                stream.begin() + static_cast<std::ptrdiff_t>(begin));
            frame_start = begin;
            has_picture = false;
        }
        has_picture = has_picture || picture;
    }
    if (frame_start < stream.size())
        frames.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(frame_start), stream.end());
    return frames;
}

}  // namespace servermsg_test
