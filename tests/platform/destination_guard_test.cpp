/*
 * Checks which IPv4 destinations the guard lets through: loopback alone without a lab subnet, and
 * that subnet and multicast as well with a valid one. The subnet comes from an environment
 * variable shared by the whole process, which each test changes before it asks and the fixture
 * puts back afterwards. The guard therefore has to heed the variable's present value at each
 * check.
 */
#include "platform/net/destination_guard.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

struct Case {
    uint32_t address;
    bool allowed;
};

// The harness switched the guard on: a refused destination fails the running test.
void ExpectGuard(const Case& c)
{
    if (c.allowed) {
        EXPECT_TRUE(platform::CheckDestination(c.address));
        return;
    }
    // Starts as true, so the check below passes only if the guard really returned false.
    bool result = true;
    EXPECT_NONFATAL_FAILURE(result = platform::CheckDestination(c.address), "destination guard");
    EXPECT_FALSE(result);
}

class DestinationGuard : public testing::Test {
protected:
    void SetUp() override
    {
        const char* lab = std::getenv("RIVOZOR_LAB_SUBNET");
        // Copied, because changing the variable may invalidate the pointer from getenv.
        saved_ = lab ? lab : "";
        had_ = lab != nullptr;
    }
    void TearDown() override
    {
        if (had_)
            setenv("RIVOZOR_LAB_SUBNET", saved_.c_str(), 1);
        else
            unsetenv("RIVOZOR_LAB_SUBNET");
    }

private:
    std::string saved_;
    // Tells an unset variable from one set to an empty text, which saved_ alone cannot.
    bool had_ = false;
};

TEST_F(DestinationGuard, OutsideTheLabOnlyLoopbackGoes)
{
    unsetenv("RIVOZOR_LAB_SUBNET");
    const Case cases[] = {
        {Ip(127, 0, 0, 1), true},          {Ip(127, 33, 4, 5), true},   {Ip(8, 8, 8, 8), false},
        {Ip(192, 168, 1, 37), false},      {Ip(10, 77, 0, 5), false},   {Ip(239, 255, 255, 250), false},
        {Ip(255, 255, 255, 255), false},   {Ip(0, 0, 0, 0), false},
    };
    for (const auto& c : cases)
        ExpectGuard(c);
}

TEST_F(DestinationGuard, InsideTheLabItsSubnetAndMulticastGo)
{
    setenv("RIVOZOR_LAB_SUBNET", "10.77.0.0/24", 1);
    const Case cases[] = {
        {Ip(127, 0, 0, 1), true},        {Ip(10, 77, 0, 5), true},      {Ip(10, 77, 0, 255), true},
        {Ip(239, 255, 0, 1), true},      {Ip(10, 77, 1, 5), false},     {Ip(10, 78, 0, 5), false},
        {Ip(8, 8, 8, 8), false},         {Ip(255, 255, 255, 255), false},
    };
    for (const auto& c : cases)
        ExpectGuard(c);
}

TEST_F(DestinationGuard, AMalformedOrTooWideLabSubnetAllowsNothingBeyondLoopback)
{
    // A prefix of 0 would match every address. Multicast is refused here too, as it depends on a
    // valid subnet.
    for (const char* lab : {"10.77.0.0", "10.77.0.0/", "10.77.0.0/0", "nonsense/24", "10.77.0.0/24x"}) {
        setenv("RIVOZOR_LAB_SUBNET", lab, 1);
        ExpectGuard({Ip(10, 77, 0, 5), false});
        ExpectGuard({Ip(239, 255, 0, 1), false});
    }
}

}  // namespace
