/*
 * Fills the 8-byte 0xC0 header and writes it big-endian, with the caller's value as its one
 * variable field.
 */
#include "PacketHeaderC0.h"

#include "WireFields.h"

namespace ServerConn {

void InitPacketHeaderC0(PacketHeaderC0& header, uint16_t value)
{
    header = PacketHeaderC0{};
    header.value = value;
}

void PutPacketHeaderC0(CPutBuffer& buffer, const PacketHeaderC0& header)
{
    PutU8(buffer, PacketHeaderC0::kGroupCode);
    PutU8(buffer, header.zero);
    PutU16(buffer, header.value);
    PutU32(buffer, header.reserved);
}

}  // namespace ServerConn
