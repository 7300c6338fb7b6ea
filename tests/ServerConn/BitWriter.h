#pragma once

// Builds test headers bit by bit (most significant bit first), apart from the code under test.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace servermsg_test {

class BitWriter {
public:
    void Bits(uint64_t value, unsigned count)
    {
        for (unsigned i = count; i-- > 0;)
            Bit(unsigned(value >> i) & 1);
    }
    void Bit(unsigned bit)
    {
        if (m_bits % 8 == 0)
            m_bytes.push_back(0);
        if (bit)
            m_bytes.back() |= uint8_t(0x80 >> (m_bits % 8));
        ++m_bits;
    }
    // Exp-Golomb code of value.
    void Ue(uint64_t value)
    {
        const uint64_t v = value + 1;
        unsigned length = 0;
        while ((v >> length) > 1)
            ++length;
        Bits(0, length);
        Bits(v, length + 1);
    }
    void Se(int64_t value) { Ue(value > 0 ? uint64_t(2 * value - 1) : uint64_t(-2 * value)); }
    size_t BitCount() const { return m_bits; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_bits = 0;
};

// A NAL unit payload with emulation-prevention bytes inserted where H.264 requires them.
inline std::vector<uint8_t> Escape(const std::vector<uint8_t>& rbsp)
{
    std::vector<uint8_t> out;
    unsigned zeros = 0;
    for (uint8_t b : rbsp) {
        if (zeros >= 2 && b <= 3) {
            out.push_back(3);
            zeros = 0;
        }
        out.push_back(b);
        zeros = b == 0 ? zeros + 1 : 0;
    }
    return out;
}

}  // namespace servermsg_test
