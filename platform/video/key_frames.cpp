/*
 * Walks the 00 00 01 start codes of a frame and answers at the first one that settles it.
 */
#include "platform/video/key_frames.h"

namespace platform::video {

bool IsKeyFrame(bool h264, const uint8_t* data, size_t length)
{
    // Checking length first keeps length - 4 from wrapping round on frames under four bytes.
    for (size_t i = 0; length >= 4 && i <= length - 4; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
            continue;
        const uint8_t code = data[i + 3];
        if (h264) {
            const uint8_t nal_type = code & 0x1F;
            if (nal_type == 5 || nal_type == 7)
                return true;
            continue;
        }
        if (code == 0xB0 || (code >= 0x20 && code <= 0x2F))
            return true;
        // The top two bits are the VOP's coding type: 0x10 gives 0, intra; 0x50 gives 1,
        // predicted.
        if (code == 0xB6 && i + 4 < length)
            return (data[i + 4] >> 6) == 0;
    }
    return false;
}

}  // namespace platform::video
