/*
 * Fills, writes and parses the 16-byte header that opens with group code 0xB0. The put and get
 * functions list the fields in the same wire order, which both must keep. On reading, the group
 * code and the minimum length are checked, while the other fields are handed over as received.
 */
#include "PacketHeaderB0.h"

#include "DecodeGuard.h"
#include "PacketHeaderReader.h"
#include "WireFields.h"

namespace ServerConn {

void InitPacketHeaderB0(PacketHeaderB0& header, uint8_t command, uint16_t status, uint16_t segmentTotal,
                        uint16_t segmentIndex)
{
    header = PacketHeaderB0{};
    header.command = command;
    header.status = status;
    header.segmentTotal = segmentTotal;
    header.segmentIndex = segmentIndex;
    header.version = 5;
}

void PutPacketHeaderB0(CPutBuffer& buffer, const PacketHeaderB0& header)
{
    PutU8(buffer, PacketHeaderB0::kGroupCode);
    PutU8(buffer, header.command);
    // On the wire the segment fields come before the status, unlike the parameter order of
    // InitPacketHeaderB0.
    PutU16(buffer, header.segmentTotal);
    PutU16(buffer, header.segmentIndex);
    PutU16(buffer, header.status);
    PutU16(buffer, header.version);
    PutU16(buffer, header.reserved1);
    PutU32(buffer, header.reserved2);
}

bool GetPacketHeaderB0(const uint8_t* data, uint32_t length, PacketHeaderB0& header)
{
    return DecodeGuarded(header, [&](PacketHeaderB0& h) {
        // The cursor comes back already past the group code, so the first read is the command.
        CGetBuffer buffer = OpenPacketHeader(data, length, PacketHeaderB0::kSize, PacketHeaderB0::kGroupCode);
        h.groupCode = PacketHeaderB0::kGroupCode;
        h.command = GetU8(buffer);
        h.segmentTotal = GetU16(buffer);
        h.segmentIndex = GetU16(buffer);
        h.status = GetU16(buffer);
        h.version = GetU16(buffer);
        h.reserved1 = GetU16(buffer);
        h.reserved2 = GetU32(buffer);
    });
}

}  // namespace ServerConn
