// The search answer parser on hostile datagrams: any bytes, any length.
#include "CameraSearchMan/SearchWire.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const auto record = CameraSearchMan::ParseSearchReply(data, static_cast<uint32_t>(size), 0x0A000001, 8150);
    if (record && size < CameraSearchMan::kMinReplyLength)
        __builtin_trap();
    return 0;
}
