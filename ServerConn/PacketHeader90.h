#pragma once

#include "GetBuffer.h"
#include "PutBuffer.h"

#include <cstdint>

namespace ServerConn {

// The 16-byte header of an intra command and its reply. The target travels least significant
// byte first; the record holds it byte-swapped, so that it is written and read big-endian like
// every other field. Whoever compares a received target swaps it back first.
struct PacketHeader90 {
    static constexpr uint8_t kGroupCode = 0x90;
    static constexpr uint32_t kSize = 16;

    uint8_t groupCode = kGroupCode;
    uint8_t command = 0;
    uint8_t reserved1 = 0;
    uint8_t reserved2 = 0;
    uint16_t totalLengthHigh = 0;
    uint16_t totalLengthLow = 0;
    uint32_t reserved3 = 0;
    uint32_t target = 0;  // byte-swapped

    uint32_t TotalLength() const { return (uint32_t(totalLengthHigh) << 16) | totalLengthLow; }
};

uint32_t SwapTarget(uint32_t value);

void InitPacketHeader90(PacketHeader90& header, uint8_t command, uint32_t target);
// Writes the total length the record holds (0 until patched).
void PutPacketHeader90(CPutBuffer& buffer, const PacketHeader90& header);
// Writes the buffer's current length into the header at the start of the buffer.
void PatchPacketHeader90Length(CPutBuffer& buffer);
bool GetPacketHeader90(const uint8_t* data, uint32_t length, PacketHeader90& header);

}  // namespace ServerConn
