/*
 * Walks the unit by byte and bit position, highest bit first; all reads end in ReadBit, which
 * keeps the end check and the stepping over 03 bytes in one path.
 */
#include "H264BitReader.h"

namespace ServerConn {

H264BitReader::H264BitReader(const uint8_t* unit, size_t length) : m_unit(unit), m_length(length) {}

void H264BitReader::NextByte()
{
    ++m_byte;
    m_bit = 0;
    // From index 3 on, both zeros lie after the header byte.
    if (m_byte < m_length && m_byte >= 3 && m_unit[m_byte] == 0x03 && m_unit[m_byte - 1] == 0 &&
        m_unit[m_byte - 2] == 0)
        ++m_byte;
}

uint32_t H264BitReader::ReadBit()
{
    if (m_byte >= m_length) {
        m_overrun = true;
        return 0;
    }
    const uint32_t bit = (m_unit[m_byte] >> (7 - m_bit)) & 1;
    if (++m_bit == 8)
        NextByte();
    return bit;
}

uint64_t H264BitReader::ReadBits(unsigned count)
{
    uint64_t value = 0;
    for (unsigned i = 0; i < count; ++i)
        value = (value << 1) | ReadBit();
    return value;
}

uint64_t H264BitReader::ReadUe()
{
    unsigned zeros = 0;
    // The cap also ends the loop past the end, where ReadBit returns only zeros.
    while (zeros < 32 && ReadBit() == 0)
        ++zeros;
    // Bits 00101: two zeros, the loop consumes the 1, then 01 gives 1 + 3 = 4.
    return ReadBits(zeros) + ((uint64_t(1) << zeros) - 1);
}

int64_t H264BitReader::ReadSe()
{
    const uint64_t k = ReadUe();
    // k = 1, 2, 3, 4 gives 1, -1, 2, -2.
    return (k & 1) ? int64_t((k + 1) / 2) : -int64_t(k / 2);
}

}  // namespace ServerConn
