#pragma once

// Bit reader over one H.264 NAL unit (header byte at offset 0; reading starts after it).
// Emulation-prevention bytes (00 00 03) are stepped over. Reading past the end yields zero
// bits and marks the reader as overrun; nothing is read outside the unit. Exp-Golomb values
// are computed in 64 bits, so no code of up to 32 leading zeros can wrap.

#include <cstddef>
#include <cstdint>

namespace ServerConn {

class H264BitReader {
public:
    H264BitReader(const uint8_t* unit, size_t length);

    uint32_t ReadBit();
    uint64_t ReadBits(unsigned count);  // count <= 64
    uint64_t ReadUe();
    int64_t ReadSe();
    bool Overrun() const { return m_overrun; }

private:
    void NextByte();

    const uint8_t* m_unit;
    size_t m_length;
    size_t m_byte = 1;
    unsigned m_bit = 0;
    bool m_overrun = false;
};

}  // namespace ServerConn
