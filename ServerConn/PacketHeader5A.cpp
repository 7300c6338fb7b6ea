/*
 * Fills, writes and reads the 8-byte message header. Writing and reading share one field order and
 * one set of bit positions, so a change to either needs its mirror in the other.
 */
#include "PacketHeader5A.h"

#include "DecodeGuard.h"
#include "PacketHeaderReader.h"
#include "WireFields.h"

namespace ServerConn {

void InitPacketHeader5A(PacketHeader5A& header, uint8_t command, uint16_t bodyLength, uint8_t value, uint8_t flag,
                        uint16_t extra)
{
    header = PacketHeader5A{};
    header.command = command;
    header.version = 0;
    header.flag = flag != 0 ? 1 : 0;
    header.value = value;
    header.mark = 6;
    header.bodyLength = bodyLength;
    header.extra = extra;
}

void PutPacketHeader5A(CPutBuffer& buffer, const PacketHeader5A& header)
{
    PutU8(buffer, PacketHeader5A::kGroupCode);
    PutU8(buffer, header.command);
    // Version 0, flag 1 and value 2 give 0x06. The masks keep a wide value out of its neighbours'
    // bits: value 5 is written as 1.
    PutU8(buffer, uint8_t((header.version << 4) | ((header.flag & 1) << 2) | (header.value & 3)));
    PutU8(buffer, uint8_t(header.mark << 4));
    PutU16(buffer, header.bodyLength);
    PutU16(buffer, header.extra);
}

bool GetPacketHeader5A(const uint8_t* data, uint32_t length, PacketHeader5A& header)
{
    return DecodeGuarded(header, [&](PacketHeader5A& h) {
        CGetBuffer buffer = OpenPacketHeader(data, length, PacketHeader5A::kSize, PacketHeader5A::kGroupCode);
        h.groupCode = PacketHeader5A::kGroupCode;
        h.command = GetU8(buffer);
        const uint8_t packed = GetU8(buffer);
        h.version = packed >> 4;
        h.flag = (packed >> 2) & 1;
        h.value = packed & 3;
        // Only the high four bits are kept; the low four are ignored.
        h.mark = GetU8(buffer) >> 4;
        h.bodyLength = GetU16(buffer);
        h.extra = GetU16(buffer);
        // Bytes beyond the declared body are accepted; only a short packet is refused.
        if (length - PacketHeader5A::kSize < h.bodyLength)
            throw length_exception();
    });
}

}  // namespace ServerConn
