// The TCP framing reader on a hostile stream, cut into pieces where the input says: every
// message it reports is whole, within the cap, and nothing is read past the data given.

#include "net/TcpFrameReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the piece size, so the same stream is tried split in many ways.
    const size_t piece = static_cast<size_t>(data[0] % 64) + 1;
    data += 1;
    size -= 1;
    constexpr uint32_t kCap = 4096;
    platform::net::TcpFrameReader reader(kCap);
    size_t offset = 0;
    while (offset < size) {
        const size_t length = piece < size - offset ? piece : size - offset;
        size_t taken = 0;
        while (taken < length) {
            size_t used = 0;
            const auto result = reader.Take(data + offset + taken, length - taken, used);
            if (used > length - taken)
                std::abort();
            taken += used;
            if (result == platform::net::TcpFrameReader::Result::kTooLong)
                return 0;
            if (result == platform::net::TcpFrameReader::Result::kMessage && reader.Body().size() > kCap)
                std::abort();
            if (result == platform::net::TcpFrameReader::Result::kNeedMore && taken < length)
                std::abort();
        }
        offset += length;
    }
    return 0;
}
