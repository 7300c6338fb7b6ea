#include "loopback.h"

#include <gtest/gtest.h>

#include <set>

TEST(LoopbackAddress, DistinctPerIndexAndInsideLoopback)
{
    std::set<uint32_t> seen;
    for (unsigned i = 0; i < 3; ++i) {
        const uint32_t v = rivozor::test::LoopbackAddressValue(i);
        EXPECT_EQ(v >> 24, 127u);
        EXPECT_NE((v >> 16) & 0xFF, 0u) << "never 127.0.x.x, where 127.0.0.1 lives";
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_THROW(rivozor::test::LoopbackAddressValue(3), std::out_of_range);
}
