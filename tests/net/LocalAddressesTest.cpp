#include "net/LocalAddresses.h"

#include <gtest/gtest.h>

namespace rivozor::test {
namespace {

TEST(LocalAddresses, ComeFromInterfacesWithoutLoopback)
{
    // Resolving the host name would give 127.0.1.1 on many systems; the interfaces never do.
    for (uint32_t address : platform::LocalIPv4Addresses()) {
        EXPECT_NE(address >> 24, 127u);
        EXPECT_NE(address, 0u);
    }
}

TEST(LocalAddresses, TestsCanInjectTheListAndRestoreTheInterfaces)
{
    const std::vector<uint32_t> before = platform::LocalIPv4Addresses();
    const std::vector<uint32_t> injected = {0x7F000102u, 0x7F000101u};
    platform::SetLocalIPv4AddressSource([&] { return injected; });
    EXPECT_EQ(platform::LocalIPv4Addresses(), injected);
    platform::SetLocalIPv4AddressSource({});
    EXPECT_EQ(platform::LocalIPv4Addresses(), before);
}

}  // namespace
}  // namespace rivozor::test
