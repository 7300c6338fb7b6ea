/*
 * Fills, writes and parses the 16-byte header that opens with group code 0x90. InitPacketHeader90
 * leaves the total length at zero, and PatchPacketHeader90Length overwrites it in the buffer once
 * everything behind the header has been put. GetPacketHeader90 reads the fields in the order
 * PutPacketHeader90 writes them, so a change to one must be made in the other.
 */
#include "PacketHeader90.h"

#include "DecodeGuard.h"
#include "PacketHeaderReader.h"
#include "WireFields.h"

namespace ServerConn {

// Reverses the four bytes, so 0x01020304 becomes 0x04030201; applying it twice gives the first
// value back.
uint32_t SwapTarget(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

void InitPacketHeader90(PacketHeader90& header, uint8_t command, uint32_t target)
{
    header = PacketHeader90{};
    header.command = command;
    header.target = SwapTarget(target);
}

void PutPacketHeader90(CPutBuffer& buffer, const PacketHeader90& header)
{
    PutU8(buffer, PacketHeader90::kGroupCode);
    PutU8(buffer, header.command);
    PutU8(buffer, header.reserved1);
    PutU8(buffer, header.reserved2);
    PutU16(buffer, header.totalLengthHigh);
    PutU16(buffer, header.totalLengthLow);
    PutU32(buffer, header.reserved3);
    PutU32(buffer, header.target);
}

void PatchPacketHeader90Length(CPutBuffer& buffer)
{
    const uint32_t length = buffer.Length();
    // Four one-byte fields precede the length. One big-endian 32-bit put fills both halves:
    // 0x00012345 gives high 1 and low 0x2345.
    buffer.Seek(4);
    PutU32(buffer, length);
    // Without this, the next put would overwrite the bytes behind the length field.
    buffer.Seek(length);
}

bool GetPacketHeader90(const uint8_t* data, uint32_t length, PacketHeader90& header)
{
    return DecodeGuarded(header, [&](PacketHeader90& h) {
        CGetBuffer buffer = OpenPacketHeader(data, length, PacketHeader90::kSize, PacketHeader90::kGroupCode);
        h.groupCode = PacketHeader90::kGroupCode;
        h.command = GetU8(buffer);
        h.reserved1 = GetU8(buffer);
        h.reserved2 = GetU8(buffer);
        h.totalLengthHigh = GetU16(buffer);
        h.totalLengthLow = GetU16(buffer);
        h.reserved3 = GetU32(buffer);
        h.target = GetU32(buffer);
    });
}

}  // namespace ServerConn
