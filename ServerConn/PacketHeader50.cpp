/*
 * Decodes the 4-byte reply header inside DecodeGuarded, then compares the declared body with the
 * bytes that follow.
 */
#include "PacketHeader50.h"

#include "DecodeGuard.h"
#include "PacketHeaderReader.h"
#include "WireFields.h"

namespace ServerConn {

bool GetPacketHeader50(const uint8_t* data, uint32_t length, PacketHeader50& header)
{
    return DecodeGuarded(header, [&](PacketHeader50& h) {
        CGetBuffer buffer = OpenPacketHeader(data, length, PacketHeader50::kSize, PacketHeader50::kGroupCode);
        h.groupCode = PacketHeader50::kGroupCode;
        h.code = GetU8(buffer);
        h.lengthLow = GetU8(buffer);
        // For example, 0x93 gives isLong 1, flag 1 and value 3; with lengthLow 5 the body is 1029
        // bytes.
        const uint8_t bits = GetU8(buffer);
        h.isLong = bits >> 7;
        h.flag = (bits >> 4) & 1;
        h.value = bits & 0x0F;
        if (length - PacketHeader50::kSize < h.BodyLength())
            throw length_exception();
    });
}

}  // namespace ServerConn
