#pragma once

#include "GetBuffer.h"
#include "PutBuffer.h"

#include <cstdint>

namespace ServerConn {

// The 16-byte header of every media-server command message (and of the log-in messages on
// its media connections). Fields in host order.
struct PacketHeaderB0 {
    static constexpr uint8_t kGroupCode = 0xB0;
    static constexpr uint32_t kSize = 16;

    uint8_t groupCode = kGroupCode;
    uint8_t command = 0;
    uint16_t segmentTotal = 0;
    uint16_t segmentIndex = 0;
    uint16_t status = 0;
    uint16_t version = 0;
    uint16_t reserved1 = 0;
    uint32_t reserved2 = 0;
};

void InitPacketHeaderB0(PacketHeaderB0& header, uint8_t command, uint16_t status, uint16_t segmentTotal,
                        uint16_t segmentIndex);
void PutPacketHeaderB0(CPutBuffer& buffer, const PacketHeaderB0& header);
bool GetPacketHeaderB0(const uint8_t* data, uint32_t length, PacketHeaderB0& header);

}  // namespace ServerConn
