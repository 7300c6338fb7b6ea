#pragma once

#include "PutBuffer.h"

#include <cstdint>

namespace ServerConn {

// The 8-byte header of the control message sent on a media connection; only ever written.
struct PacketHeaderC0 {
    static constexpr uint8_t kGroupCode = 0xC0;
    static constexpr uint32_t kSize = 8;

    uint8_t groupCode = kGroupCode;
    uint8_t zero = 0;
    uint16_t value = 0;
    uint32_t reserved = 0;
};

void InitPacketHeaderC0(PacketHeaderC0& header, uint16_t value);
void PutPacketHeaderC0(CPutBuffer& buffer, const PacketHeaderC0& header);

}  // namespace ServerConn
