/*
 * Checks two things: that network startup is reference-counted separately for each thread, and
 * that the address helpers convert between text, host names and host-order numbers. The started
 * state is never read directly; a probe tries to create a timer and takes success as proof. Tests
 * that need fixed host or interface addresses install a substitute function, and each hands over
 * an empty function at its end so that the substitute does not leak into later tests.
 */
#include "AddressHelpers.h"
#include "ConnectionEndpoint.h"
#include "NetworkStartup.h"
#include "platform/net/Network.h"
#include "platform/net/LocalAddresses.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Present because CreateNetTimer takes a sink. The probe never schedules its timer, so what
// OnTimer returns has no effect.
struct NoTimerSink : INetTimerSink {
    int OnTimer(uintptr_t, INetTimer*) override { return 0; }
};

// Whether the library is started on the calling thread: only then does it make objects.
bool LibraryStarted()
{
    NoTimerSink sink;
    INetTimer* timer = CreateNetTimer(&sink);
    if (timer == nullptr)
        return false;
    // The timer refers to a sink on this stack frame, so it has to go before the function returns.
    NetworkDestroyTimer(timer);
    return true;
}

TEST(NetworkStartupTest, CountsReferencesPerThread)
{
    // Runs on a second thread and collects its findings in one flag. After a failed probe, &&
    // skips the later probes, but the AddRef and Release calls still run, so the count stays
    // balanced.
    auto exercise = [](bool& ok) {
        ok = !LibraryStarted();
        ServerConn::NetworkAddRef();
        ServerConn::NetworkAddRef();
        ok = ok && LibraryStarted();
        ServerConn::NetworkRelease();
        // Two references minus one leaves one, so the library must still be up here; the next
        // release takes the count to zero.
        ok = ok && LibraryStarted();
        ServerConn::NetworkRelease();
        ok = ok && !LibraryStarted();
        // A release without a reference changes nothing; a new reference starts it again.
        ServerConn::NetworkRelease();
        // Had the surplus release driven the count to -1, this reference would bring it only to 0
        // and the next probe would fail.
        ServerConn::NetworkAddRef();
        ok = ok && LibraryStarted();
        ServerConn::NetworkRelease();
        ok = ok && !LibraryStarted();
    };
    bool first = false;
    bool second = false;
    // The first thread holds its reference while the second starts and stops its own.
    std::thread one([&] {
        ServerConn::NetworkAddRef();
        // Joined inside the outer thread, so the outer reference is held throughout. The inner
        // thread's opening check, that nothing is started, would fail if the count were shared.
        std::thread two([&] { exercise(second); });
        two.join();
        first = LibraryStarted();
        ServerConn::NetworkRelease();
        first = first && !LibraryStarted();
    });
    // Both flags are written by the threads through references; joining first makes them complete
    // before they are read.
    one.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

TEST(AddressHelpersTest, DottedTextsAndNumbers)
{
    struct Case {
        const char* text;
        uint32_t value;
    };
    const Case cases[] = {
        {"", 0}, {"x", 0}, {"255.255.255.255", 0}, {"1.2.3.4", 0x01020304}, {"127.0.0.1", 0x7F000001},
        {"300.1.1.1", 0}, {"10.0.0.256", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerConn::IpStringToHostLong(c.text), c.value) << c.text;
    EXPECT_EQ(ServerConn::IpTextToHostLong(nullptr), 0u);
    EXPECT_EQ(ServerConn::HostLongToIpString(0), "");
    // For address zero the two forms differ: the string form gives an empty string, the C string
    // form a null pointer.
    EXPECT_EQ(ServerConn::HostLongToIpCStr(0), nullptr);
    EXPECT_EQ(ServerConn::HostLongToIpString(0xC0A80102), "192.168.1.2");
    EXPECT_STREQ(ServerConn::HostLongToIpText(0x0A000001), "10.0.0.1");
    EXPECT_EQ(ServerConn::GetDeviceIdNumber(nullptr), 0u);
    EXPECT_EQ(ServerConn::GetDeviceIdNumber("ABCDEFGHIJKL"), 0u);
    EXPECT_NE(ServerConn::GetDeviceIdNumber("ABCDEFGHIJKLMNOPQRST"), 0u);
}

TEST(AddressHelpersTest, ResolvesThroughTheInjectedResolver)
{
    // Offers three outcomes: success with addresses, success with none, and failure. The callers
    // below must keep the last two apart.
    ServerConn::SetHostResolver([](const std::string& host, std::vector<uint32_t>& addresses) {
        if (host == "two.invalid") {
            addresses = {0, 0x7F000102, 0x7F000103};
            return true;
        }
        if (host == "none.invalid")
            return true;
        return false;
    });
    // The old entry shows that a lookup replaces the list instead of adding to it. The zero
    // address is dropped, so three resolved values leave two texts.
    std::vector<std::string> list{"stale"};
    EXPECT_TRUE(ServerConn::ResolveHostAddressList("two.invalid", list));
    EXPECT_EQ(list, (std::vector<std::string>{"127.0.1.2", "127.0.1.3"}));
    EXPECT_TRUE(ServerConn::ResolveHostAddressList("none.invalid", list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(ServerConn::ResolveHostAddressList("", list));
    EXPECT_FALSE(ServerConn::ResolveHostAddressList("fails.invalid", list));
    // The single-address form skips the leading zero too and takes the next entry.
    EXPECT_EQ(ServerConn::ResolveHostToHostLong("two.invalid"), 0x7F000102u);
    EXPECT_EQ(ServerConn::ResolveHostToHostLong("none.invalid"), 0u);
    EXPECT_EQ(ServerConn::ResolveHostTextToHostLong(nullptr), 0u);
    ServerConn::SetHostResolver({});
    // The system's resolver, asked only for the local name.
    EXPECT_EQ(ServerConn::ResolveHostToHostLong("localhost"), 0x7F000001u);
}

TEST(AddressHelpersTest, LocalListComesFromTheInterfaces)
{
    platform::SetLocalIPv4AddressSource([] { return std::vector<uint32_t>{0x0A000005, 0, 0xC0A80001}; });
    std::vector<std::string> list;
    EXPECT_TRUE(ServerConn::GetLocalIpList(list));
    EXPECT_EQ(list, (std::vector<std::string>{"10.0.0.5", "192.168.0.1"}));
    platform::SetLocalIPv4AddressSource({});
}

TEST(AddressHelpersTest, EndpointOfNoConnectionIsRefused)
{
    ServerConn::ConnectionEndpoint endpoint;
    EXPECT_FALSE(ServerConn::GetConnectionEndpoint(nullptr, endpoint));
    EXPECT_FALSE(ServerConn::GetConnectionEndpointEx(nullptr, endpoint));
}

}  // namespace
