/*
 * Computes a CRC-32 one byte at a time from a 256-entry table built at compile time.
 */
#include "Crc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

void Crc32(uint32_t& crc, const void* bytes, uint32_t length)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    uint32_t c = 0xFFFFFFFFu;
    // The low byte of the running value, mixed with the input byte, selects the entry for that
    // step.
    for (uint32_t i = 0; i < length; ++i) c = kTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    crc = c ^ 0xFFFFFFFFu;
}
