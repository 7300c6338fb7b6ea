#pragma once

#include "GetBuffer.h"
#include "PutBuffer.h"

#include <array>
#include <cstdint>

namespace ServerConn {

// The 8-byte header of every directory-server message. Byte 2 packs version, flag and value,
// byte 3 the mark.
struct PacketHeader5A {
    static constexpr uint8_t kGroupCode = 0x5A;
    static constexpr uint32_t kSize = 8;

    uint8_t groupCode = kGroupCode;
    uint8_t command = 0;
    uint8_t version = 0;  // 0..15
    uint8_t flag = 0;     // 0 or 1
    uint8_t value = 0;    // 0..3
    uint8_t mark = 0;     // 0..15
    uint16_t bodyLength = 0;
    uint16_t extra = 0;
    std::array<uint8_t, 2> reserved{};
};

void InitPacketHeader5A(PacketHeader5A& header, uint8_t command, uint16_t bodyLength, uint8_t value, uint8_t flag,
                        uint16_t extra);
void PutPacketHeader5A(CPutBuffer& buffer, const PacketHeader5A& header);
// Also refuses a packet that does not hold the whole body its header declares.
bool GetPacketHeader5A(const uint8_t* data, uint32_t length, PacketHeader5A& header);

}  // namespace ServerConn
