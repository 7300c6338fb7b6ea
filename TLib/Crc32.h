#pragma once

#include <cstdint>

// CRC-32 of IEEE 802.3 / ISO-HDLC (reflected polynomial 0xEDB88320, initial value all ones,
// final complement) of `length` bytes, stored in `crc`. Zero bytes give 0.
void Crc32(uint32_t& crc, const void* bytes, uint32_t length);
