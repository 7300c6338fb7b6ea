/*
 * Checks how the helper turns a route into the flat DServerConnParam record it holds, and how such
 * records are compared and copied. Address() and Client() supply the route parts with recognisable
 * values. The first test fills helpers from three route forms and reads the resulting sections.
 * The second starts from one filled helper and checks that changing a single carried field breaks
 * equality, while fields that are not carried leave it intact.
 */
#include "Server/ConnDServerParamHelper.h"

#include <gtest/gtest.h>

namespace {

using ServerMan::CConnDServerParamHelper;

// Ports count up from base, so a port's value reveals its index: with base 100, ports[7] is 107.
// Different bases likewise show which address a section was filled from.
ServerConn::MSAddressRecord Address(const std::string& main, std::vector<std::string> further, std::uint16_t base)
{
    ServerConn::MSAddressRecord record;
    record.address = main;
    record.addresses = std::move(further);
    for (std::size_t i = 0; i < record.ports.size(); ++i)
        record.ports[i] = static_cast<std::uint16_t>(base + i);
    record.flags = 0x21;
    record.user = "u";
    record.password = "p";
    return record;
}

ServerConn::ClientNetRecord Client()
{
    ServerConn::ClientNetRecord client;
    client.reportedAddress = "198.51.100.7";
    // The empty entry in the middle is skipped when the record is filled, which is why the test
    // expects a count of 2 from three strings.
    client.localAddresses = {"10.0.0.2", "", "10.0.1.2"};
    client.mediaPort1 = 1;
    client.mediaPort2 = 2;
    client.listenerTcpPort = 3;
    client.listenerUdpPort = 4;
    client.flags = 5;
    client.port80Bits = 3;
    return client;
}

TEST(ConnDServerParamTest, FillTakesEachRouteFormIntoItsSections)
{
    ServerConn::MSRouteRecord multi{7, Address("10.0.0.9", {"10.0.0.10", "", "192.0.2.1"}, 100), Client(), {}};
    ServerConn::MSRouteRecordDirectRelay relay{7, Address("10.0.0.9", {}, 100), Address("203.0.113.5", {"x"}, 200),
                                               Client(), {}};
    ServerConn::MSRouteRecordSingle single{7, Address("10.0.0.9", {"a"}, 300), Client(), 1};

    CConnDServerParamHelper a;
    // Until the first fill or assignment the helper has no record, and Get() reports that as null.
    EXPECT_EQ(a.Get(), nullptr);
    a.FillFromRoute(multi);
    const ServerMan::DServerConnParam* p = a.Get();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::wstring(p->a.address), L"10.0.0.9");
    // The empty further address is dropped: one less than the route's count.
    ASSERT_EQ(p->a.count, 2u);
    EXPECT_EQ(std::wstring(p->a.addresses[1]), L"192.0.2.1");
    EXPECT_EQ(p->a.ports[7], 107u);
    EXPECT_EQ(p->a.flags, 0x21u);
    // A section the route does not fill reads as empty text with count 0 and a null list, so
    // readers must go by the count before touching the list.
    EXPECT_EQ(std::wstring(p->b.address), L"");
    EXPECT_EQ(p->b.count, 0u);
    EXPECT_EQ(p->b.addresses, nullptr);
    EXPECT_EQ(std::wstring(p->client.reportedAddress), L"198.51.100.7");
    EXPECT_EQ(p->client.count, 2u);
    // The order is media ports 1 and 2, listener TCP port, listener UDP port, then flags. The
    // distinct values 1 to 5 would expose a swap.
    EXPECT_EQ(p->client.values, (std::array<std::uint16_t, 5>{1, 2, 3, 4, 5}));

    CConnDServerParamHelper b;
    b.FillFromRoute(relay);
    // In the relay form the first section stays empty even though the route's first address is
    // set; the second address, with ports from 200, lands in c.
    EXPECT_EQ(std::wstring(b.Get()->a.address), L"");
    EXPECT_EQ(b.Get()->a.count, 0u);
    EXPECT_EQ(std::wstring(b.Get()->c.address), L"203.0.113.5");
    EXPECT_EQ(b.Get()->c.ports[0], 200u);

    CConnDServerParamHelper c;
    c.FillFromRoute(single);
    EXPECT_EQ(c.Get()->a.ports[0], 300u);
    EXPECT_EQ(c.Get()->a.count, 1u);
}

TEST(ConnDServerParamTest, EqualsAndAssign)
{
    ServerConn::MSRouteRecord route{7, Address("10.0.0.9", {"10.0.0.10", "10.0.0.11"}, 100), Client(), {}};
    CConnDServerParamHelper a;
    CConnDServerParamHelper b;
    // Having no record equals null, but a helper without a record does not equal a filled one, as
    // the checks below show.
    EXPECT_TRUE(a.Equals(nullptr));
    a.FillFromRoute(route);
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_FALSE(b.Equals(a.Get()));
    EXPECT_TRUE(a.Equals(a.Get()));

    b.Assign(a.Get());
    EXPECT_TRUE(b.Equals(a.Get()));
    EXPECT_NE(b.Get()->a.address, a.Get()->a.address); // its own copies

    struct Change {
        const char* what;
        void (*apply)(ServerConn::MSRouteRecord&);
    };
    // Each entry alters one carried field, so a failure names the field that the comparison
    // ignores. The lambdas capture nothing, which lets them convert to the plain function pointer.
    const Change changes[] = {
        {"one list text", [](ServerConn::MSRouteRecord& r) { r.address.addresses[1] = "10.0.0.12"; }},
        {"list count", [](ServerConn::MSRouteRecord& r) { r.address.addresses.pop_back(); }},
        {"a port", [](ServerConn::MSRouteRecord& r) { r.address.ports[5] = 9; }},
        {"flags", [](ServerConn::MSRouteRecord& r) { r.address.flags = 0; }},
        {"main text", [](ServerConn::MSRouteRecord& r) { r.address.address = "10.0.0.8"; }},
        {"client port", [](ServerConn::MSRouteRecord& r) { r.client.listenerUdpPort = 9; }},
        {"local address", [](ServerConn::MSRouteRecord& r) { r.client.localAddresses[0] = "10.0.0.3"; }},
    };
    for (const Change& change : changes) {
        // Starts from a fresh copy each time; otherwise an earlier change would hide a later field
        // that is not compared.
        ServerConn::MSRouteRecord other = route;
        change.apply(other);
        CConnDServerParamHelper c;
        c.FillFromRoute(other);
        EXPECT_FALSE(a.Equals(c.Get())) << change.what;
    }
    // User, password and port-80 bits are not carried.
    ServerConn::MSRouteRecord other = route;
    other.address.user = "someone";
    other.client.port80Bits = 0;
    CConnDServerParamHelper c;
    c.FillFromRoute(other);
    EXPECT_TRUE(a.Equals(c.Get()));

    // Assigning its own record changes nothing; null clears.
    const ServerMan::DServerConnParam* own = a.Get();
    // The argument points at the helper's own record, so releasing that record before copying
    // would leave the source dangling. The unchanged pointer shows that the record is kept and not
    // rebuilt.
    a.Assign(own);
    EXPECT_EQ(a.Get(), own);
    a.Assign(nullptr);
    EXPECT_EQ(a.Get(), nullptr);
}

} // namespace
