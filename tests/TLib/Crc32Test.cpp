/*
 * Checks Crc32 against known checksums, a single zero byte and empty input among them.
 */
#include "Crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Crc32, KnownValues)
{
    const struct { std::string bytes; uint32_t crc; } cases[] = {
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(1, '\0'), 0xD202EF8Du},
        {"", 0u},
    };
    for (const auto& c : cases) {
        // The nonzero start value shows that the result replaces what crc held, even for empty
        // input.
        uint32_t crc = 0x12345678u;
        Crc32(crc, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        EXPECT_EQ(crc, c.crc) << c.bytes;
    }
}

}  // namespace
