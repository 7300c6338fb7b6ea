// Route objects against simulated media servers on this process's three loopback addresses,
// which stand for the media server's first and second LAN address and its public address.

#include "DServerMSConnImp.h"
#include "MediaServerFromDServerImp.h"
#include "ServerConnExceptions.h"
#include "ZSimServer.h"
#include "loopback.h"
#include "traffic_wait.h"
#include "platform/net/Network.h"
#include "platform/time/clock.h"
#include "platform/windows/event_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

using ServerConn::CDServerMSConnImp;
using ServerConn::MSRouteClass;
using Keys = std::vector<std::pair<uint32_t, uint32_t>>;

struct Report {
    uint32_t handle = 0;
    INetConnection* first = nullptr;
    INetConnection* second = nullptr;
    uint32_t lan = 0;
    uint32_t version = 0;
    uint32_t serverKind = 0;
    uint32_t tick = 0; // when it came
};

struct ReportSink : ServerConn::IDServerMSConnSink {
    std::vector<Report> reports;
    void OnMSConnection(uint32_t handle, INetConnection* first, INetConnection* second, uint32_t, uint32_t lan,
                        uint32_t, uint32_t version, uint32_t kind, uint32_t) override
    {
        reports.push_back({handle, first, second, lan, version, kind, GetTickCount()});
    }
};

std::string Dotted(uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 255) + "." +
           std::to_string(address >> 8 & 255) + "." + std::to_string(address & 255);
}

class DServerRouteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (unsigned i = 0; i < 3; ++i)
            addresses_[i] = rivozor::test::LoopbackAddressValue(i);
        NetworkSetBindAddress(addresses_[0]);
        NetworkInit();
    }
    void TearDown() override
    {
        for (Report& report : sink_.reports) {
            for (INetConnection* c : {report.first, report.second}) {
                if (c != nullptr)
                    NetworkDestroyConnection(c);
            }
        }
        routes_.clear();
        servers_.clear();
        platform::ProcessEvents(0);
        NetworkFini();
    }

    // A simulated media server on address i (0 L1, 1 L2, 2 P) and the given port (0: any).
    zsim::ZSimServer& Serve(unsigned i, zsim::ZState& state, uint16_t port = 0)
    {
        NetworkSetBindAddress(addresses_[i]);
        servers_.push_back(std::make_unique<zsim::ZSimServer>(state));
        EXPECT_NE(servers_.back()->Start(port), 0);
        NetworkSetBindAddress(addresses_[0]);
        return *servers_.back();
    }

    // A single-camera route to L1, L2 and P with every port slot set to `port`+slot, unless
    // ports are given.
    ServerConn::MSRouteRecordSingle Route(uint16_t serverFlags, uint16_t clientFlags, uint16_t port80Bits = 0)
    {
        ServerConn::MSRouteRecordSingle route;
        route.mediaServerId = 5;
        route.camera = 1;
        route.address.address = Dotted(addresses_[2]);
        route.address.addresses = {Dotted(addresses_[0]), Dotted(addresses_[1])};
        for (size_t slot = 0; slot < 8; ++slot)
            route.address.ports[slot] = uint16_t(41000 + slot);
        route.address.flags = serverFlags;
        route.address.user = "admin";
        route.address.password = "secret";
        route.client.flags = clientFlags;
        route.client.port80Bits = port80Bits;
        return route;
    }

    CDServerMSConnImp& Select(const ServerConn::MSRouteRecordSingle& route, uint32_t mask = 0)
    {
        ServerConn::DServerMSConnRequest request;
        request.handle = uint32_t(routes_.size() + 1);
        request.listenerSink = &sink_;
        request.single = &route;
        request.methodMask = mask;
        routes_.push_back(CDServerMSConnImp::Select(request));
        return *routes_.back();
    }

    // Runs the event loop until done, moving virtual time on 10 ms at a time once all that is on
    // its way between the routes and the servers has arrived, so that a slow machine changes
    // nothing of the race; false past virtualLimitMs.
    bool WaitFor(const std::function<bool()>& done, uint64_t virtualLimitMs = 30000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (uint64_t moved = 0; !done(); moved += 10) {
            if (moved >= virtualLimitMs || std::chrono::steady_clock::now() > deadline)
                return false;
            rivozor::test::Rest();
            if (done())
                return true;
            clock_.Advance(10);
        }
        return true;
    }

    platform::VirtualClock clock_{1000000};
    uint32_t addresses_[3] = {};
    ReportSink sink_;
    std::vector<std::unique_ptr<zsim::ZSimServer>> servers_;
    std::vector<std::unique_ptr<CDServerMSConnImp>> routes_;
};

// Slots of MSAddressRecord::ports.
enum { kExtTcp1, kExtUdp1, kTcp1, kUdp1, kExtTcp2, kExtUdp2, kTcp2, kUdp2 };

TEST_F(DServerRouteTest, EachFlagCombinationBuildsItsVariantWithItsAttempts)
{
    struct Case {
        uint16_t serverFlags;
        uint16_t clientFlags;
        MSRouteClass routeClass;
        const std::type_info& type;
        Keys keys; // with port-80 bits 3 and no listener
    };
    const Keys common = {{1, 1}, {1, 2}, {3, 1}, {3, 2}};
    auto with = [&](Keys more) {
        Keys all = common;
        all.insert(all.end(), more.begin(), more.end());
        std::sort(all.begin(), all.end());
        return all;
    };
    const Keys udpPublic = {{5, 1}, {5, 2}, {5, 3}, {5, 4}};
    auto tcpPublic = [](uint32_t k) { return Keys{{k, 1}, {k, 2}, {k, 3}, {k, 4}}; };
    auto join = [](std::vector<Keys> parts) {
        Keys all;
        for (const Keys& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const Case cases[] = {
        {0, 0, MSRouteClass::TLL, typeid(ServerConn::CDServerMSConnTLLImp), with(join({tcpPublic(5), {{7, 1}, {7, 2}, {9, 1}}}))},
        {1, 0, MSRouteClass::TLP, typeid(ServerConn::CDServerMSConnTLPImp), with(join({tcpPublic(5), {{7, 1}, {9, 1}, {9, 2}}}))},
        {0, 1, MSRouteClass::TPL, typeid(ServerConn::CDServerMSConnTPLImp), with(join({tcpPublic(5), {{11, 1}}}))},
        {1, 1, MSRouteClass::TPP, typeid(ServerConn::CDServerMSConnTPPImp), with(join({tcpPublic(5), {{7, 1}, {9, 1}, {9, 2}}}))},
        {2, 2, MSRouteClass::ULL, typeid(ServerConn::CDServerMSConnULLImp), with(join({udpPublic, tcpPublic(9), {{15, 1}, {15, 2}, {17, 1}}}))},
        {3, 2, MSRouteClass::ULP, typeid(ServerConn::CDServerMSConnULPImp), with(join({udpPublic, tcpPublic(7), {{9, 1}, {11, 1}, {11, 2}}}))},
        {2, 3, MSRouteClass::UPL, typeid(ServerConn::CDServerMSConnUPLImp), with(join({udpPublic, tcpPublic(7), {{13, 1}}}))},
        {3, 3, MSRouteClass::UPP, typeid(ServerConn::CDServerMSConnUPPImp), with(join({udpPublic, tcpPublic(7), {{9, 1}, {11, 1}, {11, 2}}}))},
        // UDP on one end only: a T variant.
        {2, 0, MSRouteClass::TLL, typeid(ServerConn::CDServerMSConnTLLImp), with(join({tcpPublic(5), {{7, 1}, {7, 2}, {9, 1}}}))},
    };
    for (const Case& c : cases) {
        CDServerMSConnImp& route = Select(Route(c.serverFlags, c.clientFlags, 3));
        EXPECT_EQ(route.RouteClass(), c.routeClass) << c.serverFlags << "/" << c.clientFlags;
        EXPECT_EQ(typeid(route), c.type) << c.serverFlags << "/" << c.clientFlags;
        EXPECT_EQ(route.CandidateKeys(), c.keys) << c.serverFlags << "/" << c.clientFlags;
        EXPECT_EQ(route.FinishState(), 0u);
    }
}

TEST_F(DServerRouteTest, MasksPortsAndAddressesLimitTheAttempts)
{
    // Only TCP on the plain ports of the public address: TCP ports 1 and 2.
    EXPECT_EQ(Select(Route(0, 0, 3), 0x2000 | 0x4 | 0x2 | 0x400).CandidateKeys(), (Keys{{5, 1}, {5, 2}}));

    // Equal LAN addresses are tried once per transport; the public address equal to L1 is not
    // tried again on the same ports.
    auto same = Route(0, 0);
    same.address.addresses[1] = same.address.addresses[0];
    same.address.address = same.address.addresses[0];
    same.address.ports[kTcp2] = same.address.ports[kTcp1];
    EXPECT_EQ(Select(same).CandidateKeys(), (Keys{{1, 1}, {3, 1}, {5, 3}, {5, 4}}));

    // Ports 0 and 80 are never used by the plain and external attempts; port 80 is tried only
    // when the client's bits ask for it (bit 1 on the U variants).
    auto ports = Route(0, 0);
    ports.address.ports[kTcp2] = 0;
    ports.address.ports[kExtTcp1] = 80;
    EXPECT_EQ(Select(ports).CandidateKeys(), (Keys{{1, 1}, {1, 2}, {3, 1}, {3, 2}, {5, 1}, {5, 4}}));
    EXPECT_EQ(Select(Route(3, 3, 1)).CandidateKeys().size(), 12u);
    EXPECT_EQ(Select(Route(3, 3, 2)).CandidateKeys().size(), 15u);
}

TEST_F(DServerRouteTest, TheMediaServersSeeTheAttemptsOfTheVariantsTables)
{
    // A silent media server on each of L1, L2 and P, on all eight ports of the route: no
    // candidate logs in, so every attempt the route starts reaches a server and stays.
    zsim::ZState seen[3];
    for (unsigned i = 0; i < 3; ++i) {
        for (uint16_t slot = 0; slot < 8; ++slot)
            seen[i].knobs.ports[uint16_t(41000 + slot)] = zsim::ZPortMode::Silent;
        zsim::ZSimServer& server = Serve(i, seen[i], 41000);
        NetworkSetBindAddress(addresses_[i]);
        for (uint16_t slot = 1; slot < 8; ++slot)
            ASSERT_EQ(server.Listen(uint16_t(41000 + slot)), 41000 + slot);
        NetworkSetBindAddress(addresses_[0]);
    }
    // What one server saw: (port slot, UDP), sorted.
    using Seen = std::vector<std::pair<int, bool>>;
    auto sawAt = [&](unsigned i) {
        Seen out;
        for (const zsim::ZAttempt& a : seen[i].attempts)
            out.emplace_back(a.port - 41000, a.udp);
        std::sort(out.begin(), out.end());
        return out;
    };
    const Seen lan = {{kTcp1, false}, {kUdp1, true}};
    const Seen tcpPublic = {{kExtTcp1, false}, {kTcp1, false}, {kExtTcp2, false}, {kTcp2, false}};
    const Seen allPublic = {{kExtTcp1, false}, {kExtUdp1, true}, {kTcp1, false}, {kUdp1, true},
                            {kExtTcp2, false}, {kExtUdp2, true}, {kTcp2, false}, {kUdp2, true}};
    struct Case {
        const char* name;
        uint16_t serverFlags, clientFlags;
        uint32_t mask;
        bool sameLan;
        Seen l1, l2, p;
    };
    const Case cases[] = {
        {"TLL", 0, 0, 0, false, lan, lan, tcpPublic},
        {"ULL", 2, 2, 0, false, lan, lan, allPublic},
        {"TLL, public TCP plain ports only", 0, 0, 0x2000 | 0x4 | 0x2 | 0x400, false, {}, {}, {{kTcp1, false}, {kTcp2, false}}},
        {"TLL, equal LAN addresses", 0, 0, 0, true, lan, {}, tcpPublic},
        {"UPP, UDP to LAN addresses only", 3, 3, 0x2000 | 0x8 | 0x1 | 0x400, false, {{kUdp1, true}}, {{kUdp1, true}}, {}},
    };
    for (const Case& c : cases) {
        for (zsim::ZState& state : seen)
            state.attempts.clear();
        auto route = Route(c.serverFlags, c.clientFlags);
        if (c.sameLan)
            route.address.addresses[1] = route.address.addresses[0];
        Select(route, c.mask);
        const size_t expected = c.l1.size() + c.l2.size() + c.p.size();
        WaitFor([&] { return seen[0].attempts.size() + seen[1].attempts.size() + seen[2].attempts.size() >= expected; },
                1000);
        rivozor::test::Rest();
        EXPECT_EQ(sawAt(0), c.l1) << c.name;
        EXPECT_EQ(sawAt(1), c.l2) << c.name;
        EXPECT_EQ(sawAt(2), c.p) << c.name;
        routes_.clear();
        rivozor::test::Rest();
    }
}

TEST_F(DServerRouteTest, ARefusedLanAttemptLeavesTheRaceToThePublicAddressAtOnce)
{
    // L1 takes the connection on its TCP port 1 and closes it at once; P serves on TCP port 2.
    zsim::ZState refusing;
    refusing.knobs.ports[41002] = zsim::ZPortMode::Refuse;
    zsim::ZState serving;
    Serve(0, refusing, 41002);
    Serve(2, serving, 41006);
    auto route = Route(0, 0);
    route.address.addresses = {Dotted(addresses_[0])};
    route.address.ports = {};
    route.address.ports[kTcp1] = 41002;
    route.address.ports[kTcp2] = 41006;
    const uint32_t start = GetTickCount();
    Select(route, 0x2000 | 0x4 | 0x1 | 0x2 | 0x400);
    ASSERT_TRUE(WaitFor([&] { return !sink_.reports.empty(); }, 20000));
    // Only the refused candidate was ahead of it: no window had to pass.
    EXPECT_LT(sink_.reports.front().tick - start, 1000u);
    EXPECT_NE(sink_.reports.front().first, nullptr);
    EXPECT_EQ(sink_.reports.front().lan, 0u);
    ASSERT_EQ(refusing.attempts.size(), 1u);
    EXPECT_TRUE(refusing.records.empty());
}

TEST_F(DServerRouteTest, ARouteWithoutAnyAttemptOrIncomingConnectionThrows)
{
    auto nothing = Route(0, 1);
    nothing.address.ports = {};
    ServerConn::DServerMSConnRequest request;
    request.listenerSink = &sink_;
    request.single = &nothing;
    request.methodMask = 0x2000;
    EXPECT_THROW(CDServerMSConnImp::Select(request), ServerConn::connnull_exception);
    request.methodMask = 0x2000 | 0x1000;
    auto waiting = CDServerMSConnImp::Select(request);
    EXPECT_TRUE(waiting->IsAcceptingIncoming());
    EXPECT_TRUE(waiting->AcceptsSingleCamera(1));
    EXPECT_FALSE(waiting->AcceptsListedCamera(1));
    // A TLL route never waits for incoming connections.
    request.methodMask = 0;
    auto tll = Route(0, 0);
    tll.address.ports = {};
    request.single = &tll;
    EXPECT_THROW(CDServerMSConnImp::Select(request), ServerConn::connnull_exception);
    tll.address.addresses.clear();
    tll.address.address.clear();
    EXPECT_THROW(CDServerMSConnImp::Select(request), ServerConn::connnull_exception);
    tll.address.address = "10.0.0.1";
    tll.camera = 0;
    EXPECT_THROW(CDServerMSConnImp::Select(request), ServerConn::camempty_exception);
}

TEST_F(DServerRouteTest, ThePublicRouteLogsInAndIsReported)
{
    zsim::ZState state;
    zsim::ZSimServer& server = Serve(2, state);
    auto route = Route(0, 0);
    route.address.addresses.clear();
    route.address.ports[kTcp1] = server.Port();
    CDServerMSConnImp& imp = Select(route, 0x2000 | 0x4 | 0x2 | 0x400);
    ASSERT_TRUE(WaitFor([&] { return !sink_.reports.empty(); }));
    const Report& report = sink_.reports.front();
    ASSERT_NE(report.first, nullptr);
    EXPECT_EQ(report.version, 4u);
    EXPECT_EQ(report.serverKind, 1u); // kind word 17
    EXPECT_EQ(report.lan, 0u);
    EXPECT_EQ(imp.FinishState(), 2u);
    // The log-in was the route's: connection kind 1, camera 0.
    ASSERT_FALSE(state.records.empty());
    EXPECT_EQ(state.records.front().command, 1u);
}

TEST_F(DServerRouteTest, AKindFiveLogInShrinksTheWindowWhileKindThreePends)
{
    zsim::ZState pending;
    pending.knobs.silent = true;
    zsim::ZState slow;
    slow.knobs.delayMs = 1500; // two answers: logged in about 3000 ms after the start
    zsim::ZSimServer& lan = Serve(0, pending);
    zsim::ZSimServer& pub = Serve(2, slow);
    auto route = Route(0, 0);
    route.address.addresses = {Dotted(addresses_[0])};
    route.address.ports = {};
    route.address.ports[kTcp1] = lan.Port();
    route.address.ports[kTcp2] = pub.Port();
    const uint32_t start = GetTickCount();
    CDServerMSConnImp& imp = Select(route, 0x2000 | 0x4 | 0x1 | 0x2 | 0x400);
    EXPECT_EQ(imp.CandidateKeys(), (Keys{{3, 1}, {5, 1}, {5, 2}}));
    ASSERT_TRUE(WaitFor([&] { return imp.RaceWindow() < 90000; }));
    // Logged in at about 3000 ms: the race window becomes 3000 + 10000.
    EXPECT_NEAR(double(imp.RaceWindow()), 13000.0, 100.0);
    ASSERT_TRUE(WaitFor([&] { return !sink_.reports.empty(); }, 20000));
    // The silent kind-3 candidate connected at once and got a 10000 ms window of its own; it is
    // dropped at the first tick after it, before the race window ends, and kind 5 wins.
    const uint32_t at = sink_.reports.front().tick - start;
    EXPECT_GE(at, 10000u);
    EXPECT_LE(at, 11100u);
    EXPECT_NE(sink_.reports.front().first, nullptr);
    EXPECT_EQ(sink_.reports.front().lan, 0u);
}

TEST_F(DServerRouteTest, ADeadlineEndsTheRaceAndIsNeverExtended)
{
    zsim::ZState pending;
    pending.knobs.silent = true;
    zsim::ZState fast;
    zsim::ZSimServer& lan = Serve(0, pending);
    zsim::ZSimServer& pub = Serve(2, fast);
    auto route = Route(0, 0);
    route.address.addresses = {Dotted(addresses_[0])};
    route.address.ports = {};
    route.address.ports[kTcp1] = lan.Port();
    route.address.ports[kTcp2] = pub.Port();
    CDServerMSConnImp& imp = Select(route, 0x2000 | 0x4 | 0x1 | 0x2 | 0x400);
    ASSERT_TRUE(WaitFor([&] { return imp.RaceWindow() < 90000; }));
    const uint32_t set = GetTickCount();
    imp.SetDeadline(2000);
    imp.SetDeadline(5000);
    ASSERT_TRUE(WaitFor([&] { return !sink_.reports.empty(); }, 5000));
    const uint32_t at = sink_.reports.front().tick - set;
    EXPECT_GE(at, 2000u);
    EXPECT_LE(at, 3100u);
}

TEST_F(DServerRouteTest, AMultiCameraRouteWhoseServerListsNoneOfItsCamerasFails)
{
    zsim::ZState state;
    state.cameras = {{0, "Gate", "SN1", 7}};
    zsim::ZSimServer& server = Serve(2, state);
    ServerConn::MSRouteRecord route;
    route.address.address = Dotted(addresses_[2]);
    route.address.ports[kTcp1] = server.Port();
    route.address.user = "admin";
    route.address.password = "secret";
    route.cameras = {{8, L"Other", "X"}};
    ServerConn::DServerMSConnRequest request;
    request.handle = 9;
    request.listenerSink = &sink_;
    request.route = &route;
    request.methodMask = 0x2000 | 0x4 | 0x2 | 0x400;
    auto imp = CDServerMSConnImp::Select(request);
    ASSERT_TRUE(WaitFor([&] { return !sink_.reports.empty(); }));
    EXPECT_EQ(sink_.reports.front().handle, 9u);
    EXPECT_EQ(sink_.reports.front().first, nullptr);

    // Listing the camera, the same route wins.
    route.cameras = {{7, L"Gate", "SN1"}};
    request.handle = 10;
    auto listed = CDServerMSConnImp::Select(request);
    ASSERT_TRUE(WaitFor([&] { return sink_.reports.size() == 2; }));
    EXPECT_NE(sink_.reports.back().first, nullptr);
}

} // namespace

namespace {

struct RaceOwner : IMediaRaceOwner {
    struct Result {
        uint32_t camera = 0;
        INetConnection* connection = nullptr;
        uint8_t transport = 0;
        uint32_t tick = 0;
    };
    std::vector<Result> results;
    std::string GetUser() override { return "admin"; }
    std::string GetPassword() override { return "secret"; }
    void OnMediaRaceResult(uint32_t camera, INetConnection* connection, uint8_t transport, uint32_t, uint8_t,
                           uint32_t) override
    {
        results.push_back({camera, connection, transport, GetTickCount()});
    }
    ~RaceOwner()
    {
        for (const Result& result : results) {
            if (result.connection != nullptr)
                NetworkDestroyConnection(result.connection);
        }
    }
};

TEST_F(DServerRouteTest, TheThirdMediaCandidateReadyAtTwoSecondsSetsTheDeadlineToSix)
{
    zsim::ZState silent;
    silent.knobs.silent = true;
    zsim::ZState slow;
    slow.cameras = {{0, "Gate", "SN1", 1}};
    slow.knobs.delayMs = 1000; // challenge and result: ready about 2000 ms after the start
    zsim::ZSimServer& l1 = Serve(0, silent);
    Serve(1, silent, l1.Port());
    Serve(2, slow, l1.Port());
    auto route = Route(0, 0);
    route.address.ports = {};
    route.address.ports[kTcp1] = l1.Port(); // kinds 1 and 2 on L1 and L2, silent; kind 3 on P
    RaceOwner owner;
    CMediaServerFromDServerImp::CNCSink sink(&owner, route.address, route.client, 0);
    // A TCP open takes no UDP candidate.
    for (const auto& candidate : sink.TcpList())
        EXPECT_EQ(candidate.transport, 1u);
    const uint32_t start = GetTickCount();
    ASSERT_TRUE(sink.StartMediaRace(1, 1, 0));
    EXPECT_EQ(sink.RaceConnections(1).size(), 3u);
    ASSERT_TRUE(WaitFor([&] { return sink.Deadline(1) != 90000; }, 5000));
    EXPECT_NEAR(double(sink.Deadline(1)), 6000.0, 100.0);
    ASSERT_TRUE(WaitFor([&] { return !owner.results.empty(); }, 10000));
    const uint32_t at = owner.results.front().tick - start;
    EXPECT_GE(at, 6000u);
    EXPECT_LE(at, 7100u);
    EXPECT_NE(owner.results.front().connection, nullptr);
    EXPECT_EQ(owner.results.front().transport, 1u);
}

} // namespace
