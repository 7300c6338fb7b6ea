#pragma once
// Firmware image files as the update window reads them, made by the tests.
#include "TLib/Crc32.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace pagetest {

inline void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A valid image of `size` bytes (at least the 20 of its header) with this version text.
inline std::vector<uint8_t> MakeImage(size_t size, const std::string& version)
{
    std::vector<uint8_t> image(size);
    for (size_t i = 20; i < size; ++i)
        image[i] = static_cast<uint8_t>(i * 7 + 3);
    PutLittleEndian(image, 0, 0x78646B43);
    std::copy(version.begin(), version.end(), image.begin() + 12);
    uint32_t crc = 0;
    Crc32(crc, image.data() + 8, static_cast<uint32_t>(size - 8));
    PutLittleEndian(image, 4, crc);
    return image;
}

}  // namespace pagetest
