// The decoder object's input: a format, a size and fragments of any length and index, as a
// damaged or hostile stream would bring them. Input: format byte, width and height (16 bits
// each, little-endian), then fragments as (index byte, length byte, bytes).

#include "platform/gdi/bitmaps.h"
#include "platform/video/frame_decoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    auto decoder = platform::video::CreateFrameDecoder();
    auto& source = static_cast<platform::video::ISourceControlEx&>(*decoder);
    source.SetFormat(data[0] % 8);
    source.SetVideoSize(data[1] | data[2] << 8, data[3] | data[4] << 8);
    size_t at = 5;
    while (at + 2 <= size) {
        const int index = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        // Each fragment in a block of its own length, so that a read past it is seen.
        const std::vector<uint8_t> fragment(data + at + 2, data + at + 2 + length);
        source.PushData(fragment.data(), fragment.size(), index);
        at += 2 + length;
    }
    const uint8_t end = 0;
    source.PushData(&end, 1, 0);
    decoder->WaitIdle(10000);
    HBITMAP picture = nullptr;
    if (decoder->GetFrameBitmap(&picture) == 0)
        DeleteObject(picture);
    return 0;
}
