#pragma once

#include <array>
#include <cstdint>

namespace ServerConn {

// The 4-byte header of a camera-command reply; only ever read. The body is lengthLow bytes,
// or lengthLow + 1024 when the long bit is set.
struct PacketHeader50 {
    static constexpr uint8_t kGroupCode = 0x50;
    static constexpr uint32_t kSize = 4;

    uint8_t groupCode = kGroupCode;
    uint8_t code = 0;
    uint8_t lengthLow = 0;
    uint8_t isLong = 0;  // 0 or 1
    std::array<uint8_t, 2> reserved{};
    uint8_t flag = 0;   // 0 or 1
    uint8_t value = 0;  // 0..15

    uint32_t BodyLength() const { return lengthLow + (isLong ? 1024u : 0u); }
};

// Also refuses a packet that does not hold the whole body its header declares.
bool GetPacketHeader50(const uint8_t* data, uint32_t length, PacketHeader50& header);

}  // namespace ServerConn
