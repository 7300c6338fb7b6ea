#pragma once

#include <array>
#include <cstdint>

namespace ServerConn {

// The 20-byte greeting that opens a media connection a directory server relays to the
// client's listener: 0x50, 12, two unchecked bytes, then four u32 values.
struct MediaConnHello {
    static constexpr uint32_t kSize = 20;

    std::array<uint8_t, 4> bytes{};
    std::array<uint32_t, 4> values{};  // values[0] kept with the connection, values[2] the match key
};

// False unless the data is exactly 20 bytes beginning 0x50, 12.
bool DecodeMediaConnHello(const uint8_t* data, uint32_t length, MediaConnHello& hello);

}  // namespace ServerConn
