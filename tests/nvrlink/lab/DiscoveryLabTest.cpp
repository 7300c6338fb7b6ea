// Runs inside scripts/netlab (one link, two peer addresses): the client's search, endpoints and
// discovery manager in the client namespace against simulated NVRs (nvrsim --lab) in the lab
// namespace. Time-outs of the client run on a virtual clock; the NVRs answer in real time.

#include "CNVRCmdBaseSink.h"
#include "CNVRCmdConnect.h"
#include "CNVRCmdIntra.h"
#include "CNVRIntraManager.h"
#include "CameraSearchMan/INVRLocalSearch.h"
#include "GroupCodecs.h"
#include "INVRCmdConnectSink.h"
#include "LabSim.h"
#include "SimLabEcho.h"
#include "traffic_wait.h"

#include "platform/time/clock.h"
#include "platform/net/destination_guard.h"
#include "platform/windows/event_loop.h"
#include "platform/net/Network.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using labtest::Ip;
using labtest::LabSim;
using labtest::Words;
using rivozor::test::Rest;

// Sends one datagram from the lab namespace, as a host of the lab would.
void SendFromLab(uint32_t from, uint32_t to, uint16_t port, const std::vector<uint8_t>& bytes)
{
    std::thread([&] {
        const std::string path = std::string("/var/run/netns/") + std::getenv("RIVOZOR_LAB_PEER_NS");
        const int ns = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(ns, 0);
        ASSERT_EQ(::setns(ns, CLONE_NEWNET), 0);
        ::close(ns);
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(from);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
        in_addr out{};
        out.s_addr = htonl(from);
        ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &out, sizeof out);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        target.sin_addr.s_addr = htonl(to);
        EXPECT_EQ(::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target),
                  static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }).join();
}

std::vector<uint8_t> Header(uint16_t command, uint32_t device, uint32_t client, uint16_t transaction = 1)
{
    std::vector<uint8_t> p = {0xB2, 0x5A, uint8_t(command >> 8), uint8_t(command), 1, 1, uint8_t(transaction >> 8),
                              uint8_t(transaction)};
    for (uint32_t v : {device, client})
        for (int shift = 24; shift >= 0; shift -= 8)
            p.push_back(uint8_t(v >> shift));
    p.insert(p.end(), 4, 0);
    return p;
}

// The lab NVRs' echo, sent through a search's own sockets once the search has sent what it
// sends: to the request group and to each NVR's sweep port. Each NVR sends it back on both ways
// its answers come, behind every answer to what reached it before, with the number of answers
// it had sent that way by then.
class Echoes {
public:
    void Send(CameraSearchMan::INVRLocalSearch* search, const std::vector<std::string>& nvrs)
    {
        ++token_;
        before_ = std::move(back_);
        back_.clear();
        awaited_.clear();
        const auto probe = Header(nvrsim::kLabEchoCommand, 0, 0, token_);
        const auto length = static_cast<int32_t>(probe.size());
        EXPECT_GE(search->Send(probe.data(), length, 0, 0, 1), 0) << "the echo did not leave for the group";
        for (const std::string& nvr : nvrs) {
            EXPECT_GE(search->Send(probe.data(), length, Ip(nvr), 0, 2), 0) << "the echo did not leave for " << nvr;
            awaited_.insert(Ip(nvr));
        }
    }
    // Every datagram the search hands on as a packet.
    void Note(const uint8_t* data, int32_t length, uint32_t ip, int32_t kind)
    {
        const size_t at = nvrsim::kLabEchoCountAt;
        if (length < static_cast<int32_t>(at + 4) || uint16_t(data[2] << 8 | data[3]) != nvrsim::kLabEchoCommand ||
            uint16_t(data[6] << 8 | data[7]) != token_ || awaited_.count(ip) == 0)
            return;
        back_[{ip, kind}] = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
    }
    // Every NVR has sent the last echo back, on both ways.
    bool Back() const { return back_.size() == 2 * awaited_.size(); }
    // No NVR sent an answer between the last two echoes.
    bool Quiet() const { return back_ == before_; }

private:
    uint16_t token_ = 0;
    std::set<uint32_t> awaited_;
    // The answers each NVR had sent each way (NVR, kind of socket) when it sent the echo back.
    std::map<std::pair<uint32_t, int32_t>, uint32_t> back_, before_;
};

class DiscoveryLab : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("RIVOZOR_LAB_PEER_NS"))
            GTEST_SKIP() << "runs only inside scripts/netlab";
        peers_ = Words("RIVOZOR_LAB_PEER_ADDRS");
        clients_ = Words("RIVOZOR_LAB_CLIENT_ADDRS");
        links_ = Words("RIVOZOR_LAB_LINK_ADDRS");
        ASSERT_GE(peers_.size(), 2u) << "needs scripts/netlab run --peers 2";
        // Nothing may leave the lab: the guard is on, and refuses an address outside it.
        std::string refused;
        platform::EnableDestinationGuard([&](const std::string& message) { refused = message; });
        EXPECT_FALSE(platform::CheckDestination(Ip("192.0.2.1")));
        EXPECT_FALSE(refused.empty());
        platform::EnableDestinationGuard([](const std::string& message) { ADD_FAILURE() << message; });
        NetworkInit();
    }
    void TearDown() override
    {
        if (std::getenv("RIVOZOR_LAB_PEER_NS"))
            NetworkFini();
    }

    static bool WaitFor(const std::function<bool()>& done, uint32_t ms = 5000)
    {
        return platform::ProcessEventsUntil(done, ms);
    }
    // Waits until every answer the NVRs gave to what the search has sent has arrived, and
    // every answer to what those set off in turn: echoes go round until one round finds that no
    // NVR has answered anything since the round before. False when an echo is still missing
    // after `ms` (the NVRs' delay and the machine's own), or the answers never stop.
    static bool EveryAnswerIn(CameraSearchMan::INVRLocalSearch* search, Echoes& echoes,
                              const std::vector<std::string>& nvrs, uint32_t ms = 5000)
    {
        constexpr int kMostRounds = 20;
        for (int round = 0; round < kMostRounds; ++round) {
            echoes.Send(search, nvrs);
            if (!WaitFor([&] { return echoes.Back(); }, ms)) {
                ADD_FAILURE() << "an NVR did not send the echo back";
                return false;
            }
            if (round > 0 && echoes.Quiet())
                return true;
        }
        ADD_FAILURE() << "the NVRs' answers did not stop";
        return false;
    }

    std::vector<std::string> peers_, clients_, links_;
};

// ---- the search ----

// A search and its owner, which ends it however the test ends.
struct SearchOwner : CameraSearchMan::INVRLocalSearchSink {
    SearchOwner() : search(CreateNVRLocalSearch(this)) {}
    ~SearchOwner() { EXPECT_TRUE(DestroyNVRLocalSearch(search)); }
    SearchOwner(const SearchOwner&) = delete;
    SearchOwner& operator=(const SearchOwner&) = delete;

    CameraSearchMan::INVRLocalSearch* search;
    std::vector<NVRRecord> found;
    std::vector<uint32_t> progress;
    int done = 0;
    size_t progressAtDone = 0;
    std::vector<std::pair<int32_t, uint16_t>> packets;  // (kind, command)
    Echoes echoes;
    void OnNVRFound(uint32_t id) override { found.push_back(*search->GetRecord(id)); }
    void OnSearchProgress(uint32_t percent) override { progress.push_back(percent); }
    void OnSearchDone() override
    {
        ++done;
        progressAtDone = progress.size();
    }
    void OnSearchPacket(const uint8_t* data, int32_t length, uint32_t ip, uint16_t, int32_t kind) override
    {
        packets.emplace_back(kind, length >= 4 ? uint16_t(data[2] << 8 | data[3]) : 0);
        echoes.Note(data, length, ip, kind);
    }
};

std::vector<uint8_t> SearchAnswer(uint32_t device, const std::string& serial)
{
    std::vector<uint8_t> p = Header(4098, device, 0x1234);
    p.insert(p.end(), 4, 0);
    std::string fields(60 + 20 + 60 + 4, '\0');
    std::memcpy(&fields[60], serial.data(), std::min<size_t>(serial.size(), 20));
    p.insert(p.end(), fields.begin(), fields.end());
    return p;
}

TEST_F(DiscoveryLab, SearchInEachModeFindsBothNVRsOnceEach)
{
    LabSim sim({peers_[0], peers_[1]});
    ASSERT_TRUE(sim.Ready());
    for (uint32_t mode : {1u, 2u, 3u}) {
        SCOPED_TRACE(mode);
        platform::VirtualClock clock;
        SearchOwner owner;
        ASSERT_TRUE(owner.search->Start(mode));
        ASSERT_TRUE(WaitFor([&] { return owner.found.size() >= 2 && !owner.progress.empty() && owner.progress.back() == 100; }));
        // The search has sent all it sends (the sweep's last step is behind it); a second answer
        // of the same NVR has come once its echo has.
        ASSERT_TRUE(EveryAnswerIn(owner.search, owner.echoes, {peers_[0], peers_[1]}));
        // Every NVR is announced once, with the address it answered from.
        std::set<uint32_t> addresses;
        for (const NVRRecord& record : owner.found)
            addresses.insert(record.IP);
        EXPECT_EQ(addresses, (std::set<uint32_t>{Ip(peers_[0]), Ip(peers_[1])}));
        EXPECT_EQ(owner.found.size(), 2u);
        EXPECT_TRUE(std::is_sorted(owner.progress.begin(), owner.progress.end()));
        EXPECT_EQ(owner.done, 0);
        clock.Advance(4999);
        EXPECT_EQ(owner.done, 0);
        clock.Advance(1);
        EXPECT_EQ(owner.done, 1);
        EXPECT_EQ(owner.progressAtDone, owner.progress.size());
        EXPECT_FALSE(owner.search->IsRunning());
        EXPECT_EQ(owner.search->GetProgress(), 0u);
    }
}

TEST_F(DiscoveryLab, AnswerOnTheOtherKindOfSocketIsForwardedAsAPacket)
{
    const struct {
        uint32_t mode;
        bool toGroup;
        int32_t kind;
    } cases[] = {{1, false, 2}, {2, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        platform::VirtualClock clock;
        SearchOwner owner;
        ASSERT_TRUE(owner.search->Start(c.mode));
        const auto answer = SearchAnswer(0x00C0FF00, "SIMNVR0000042000000");
        if (c.toGroup)
            SendFromLab(Ip(peers_[0]), Ip("236.5.7.31"), 8150, answer);
        else
            SendFromLab(Ip(peers_[0]), Ip(clients_[0]), 8151, answer);
        ASSERT_TRUE(WaitFor([&] { return std::count(owner.packets.begin(), owner.packets.end(), std::make_pair(c.kind, uint16_t(4098))) == 1; }));
        EXPECT_TRUE(owner.found.empty());
    }
}

TEST_F(DiscoveryLab, AnswerAfterTheLastStepMovesTheEnd)
{
    platform::VirtualClock clock;
    SearchOwner owner;
    ASSERT_TRUE(owner.search->Start(1));
    ASSERT_TRUE(WaitFor([&] { return !owner.progress.empty() && owner.progress.back() == 100; }));
    clock.Advance(4000);
    SendFromLab(Ip(peers_[0]), Ip("236.5.7.31"), 8150, SearchAnswer(0x00C0FF00, "SIMNVR0000042000000"));
    ASSERT_TRUE(WaitFor([&] { return owner.found.size() == 1; }));
    clock.Advance(4999);
    EXPECT_EQ(owner.done, 0);
    clock.Advance(1);
    EXPECT_EQ(owner.done, 1);
}

TEST_F(DiscoveryLab, TwoNVRsWhoseSerialsGiveOneNumberAnnounceOnlyTheFirst)
{
    LabSim sim({peers_[0] + ",serial=SIMNVR0000077000000", peers_[1] + ",serial=SIMNVR0000077000000"});
    ASSERT_TRUE(sim.Ready());
    platform::VirtualClock clock;
    SearchOwner owner;
    ASSERT_TRUE(owner.search->Start(1));
    ASSERT_TRUE(WaitFor([&] { return !owner.found.empty(); }));
    // The request went to the group as the search started; the other NVR's answer has come once
    // its echo has.
    ASSERT_TRUE(EveryAnswerIn(owner.search, owner.echoes, {peers_[0], peers_[1]}));
    EXPECT_EQ(owner.found.size(), 1u);
}

// ---- the connection race against a simulated NVR ----

struct RaceOwner : INVRCmdConnectSink {
    std::vector<int> results;
    void OnConnectResult(int result, CNVRCmdConnect*) override { results.push_back(result); }
    void OnConnectClosed(int, CNVRCmdConnect*) override {}
};

TEST_F(DiscoveryLab, RaceKeepsTcpFirstAndUdpWhenTcpIsRefusedOrSilent)
{
    LabSim sim({peers_[0], peers_[1] + ",tcp=refuse"});
    ASSERT_TRUE(sim.Ready());
    const struct {
        const char* setting;
        int kind;
        uint32_t graceAdvance;
    } cases[] = {{nullptr, 1, 0}, {"refuse", 2, 0}, {"silent", 2, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "open");
        const std::string& nvr = c.setting ? peers_[1] : peers_[0];
        if (c.setting)
            sim.Command(std::string("tcp ") + nvr + " " + c.setting);
        platform::VirtualClock clock;
        RaceOwner owner;
        CNVRCmdConnect connector(&owner);
        ASSERT_TRUE(connector.Connect(Ip(nvr), 8080));
        if (c.graceAdvance != 0) {
            // UDP connects; TCP waits. The NVR takes the UDP link once it has answered the
            // hello, so its answer has reached this process by then: the event loop reads it.
            ASSERT_TRUE(WaitFor([&] { return sim.Query(nvr, "links") == "1"; })) << "the NVR took no UDP link";
            Rest();
            EXPECT_TRUE(owner.results.empty());
            clock.Advance(c.graceAdvance);
        }
        ASSERT_TRUE(WaitFor([&] { return !owner.results.empty(); }));
        EXPECT_EQ(owner.results, std::vector<int>{0});
        EXPECT_EQ(connector.GetChosenKind(), c.kind);
    }
}

// ---- the discovery manager and its endpoints ----

// Completes the manager as the hub does, recording what it is told; logs in once per NVR.
class TestHub : public CNVRIntraManager {
public:
    std::string password = "admin";
    std::vector<CNVRCmdIntra*> appended, removed;
    std::map<CNVRCmdIntra*, std::vector<int>> connects, logins;
    std::map<CNVRCmdIntra*, int> closes;
    bool loginOnConnect = true;
    int adoptOnConnect = -1;  // 0 or 1: decide on an NVR added by address once it connects
    std::vector<uint32_t> progress;  // of its search, since it was last cleared
    Echoes echoes;

    void OnAppend(CNVRCmdIntra* endpoint) override { appended.push_back(endpoint); }
    void OnRemove(CNVRCmdIntra* endpoint) override { removed.push_back(endpoint); }
    void OnConnectResult(int result, CNVRCmdIntra* endpoint) override
    {
        connects[endpoint].push_back(result);
        if (adoptOnConnect >= 0 && endpoint->GetType() == 1) {
            AdoptUnicast(endpoint, adoptOnConnect);  // inside the endpoint's own callback, as the hub does
            return;
        }
        if (result == 0 && loginOnConnect && !endpoint->IsLoggedIn())
            endpoint->Login(password);
    }
    void OnConnectionClosed(int, CNVRCmdIntra* endpoint) override { ++closes[endpoint]; }
    void OnLoginResult(int result, CNVRCmdIntra* endpoint) override { logins[endpoint].push_back(result); }
    void OnSearchProgress(uint32_t percent) override { progress.push_back(percent); }
    void OnSearchPacket(const uint8_t* data, int32_t length, uint32_t ip, uint16_t port, int32_t kind) override
    {
        echoes.Note(data, length, ip, kind);
        CNVRIntraManager::OnSearchPacket(data, length, ip, port, kind);
    }
    bool Swept() const { return !progress.empty() && progress.back() == 100; }

    CNVRCmdIntra* At(const std::string& address) const
    {
        for (CNVRCmdIntra* endpoint : GetNVRList())
            if (endpoint->GetIP() == Ip(address))
                return endpoint;
        return nullptr;
    }
};

TEST_F(DiscoveryLab, ManagerLogsInOverTcpAndUdpAndReconnectsByItself)
{
    LabSim sim({peers_[0], peers_[1] + ",tcp=refuse"});
    ASSERT_TRUE(sim.Ready());
    platform::VirtualClock clock;
    TestHub hub;
    hub.Start();
    ASSERT_TRUE(WaitFor([&] { return hub.appended.size() == 2; }));
    CNVRCmdIntra* tcp = hub.At(peers_[0]);
    CNVRCmdIntra* udp = hub.At(peers_[1]);
    ASSERT_TRUE(tcp && udp);
    ASSERT_TRUE(WaitFor([&] { return hub.logins[tcp].size() == 1 && hub.logins[udp].size() == 1; }));
    EXPECT_EQ(hub.logins[tcp], std::vector<int>{0});
    EXPECT_EQ(hub.logins[udp], std::vector<int>{0});

    // The NVR drops the connection: the endpoint reconnects once the search finds it again, and
    // logs in by itself with the password kept in its slot.
    sim.Command("drop " + peers_[0]);
    ASSERT_TRUE(WaitFor([&] { return hub.closes[tcp] == 1; }));
    ASSERT_TRUE(WaitFor([&] { return hub.logins[tcp].size() == 2; }));
    EXPECT_EQ(hub.logins[tcp], (std::vector<int>{0, 0}));
    EXPECT_EQ(tcp->GetState(), 1);
    clock.Advance(30000);
    EXPECT_TRUE(hub.removed.empty());

    // The NVR goes silent: no answer to the search, and 30 s later it is offline.
    sim.Command("silent " + peers_[1] + " on");
    ASSERT_TRUE(WaitFor([&] { return hub.closes[udp] == 1; }));
    clock.Advance(29999);
    EXPECT_TRUE(hub.removed.empty());
    clock.Advance(1);
    EXPECT_EQ(hub.removed, std::vector<CNVRCmdIntra*>{udp});
    EXPECT_EQ(hub.GetNVRList(), std::vector<CNVRCmdIntra*>{tcp});
    hub.Stop();
}

TEST_F(DiscoveryLab, WrongPasswordIsRefused)
{
    LabSim sim({peers_[0], peers_[1] + ",tcp=refuse"});
    ASSERT_TRUE(sim.Ready());
    platform::VirtualClock clock;
    TestHub hub;
    hub.password = "wrong";
    hub.Start();
    ASSERT_TRUE(WaitFor([&] { return hub.appended.size() == 2; }));
    for (CNVRCmdIntra* endpoint : hub.appended) {
        ASSERT_TRUE(WaitFor([&] { return hub.logins[endpoint].size() == 1; }));
        EXPECT_EQ(hub.logins[endpoint], std::vector<int>{5});
    }
    hub.Stop();
}

TEST_F(DiscoveryLab, NVRAddedByAddressIsAdoptedOrGivenUpAfterItsCallback)
{
    LabSim sim({peers_[0]});
    ASSERT_TRUE(sim.Ready());
    platform::VirtualClock clock;
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        TestHub hub;
        hub.adoptOnConnect = keep;
        CNVRCmdIntra* nvr = hub.ConnectByAddress(Ip(peers_[0]), 8080);
        ASSERT_NE(nvr, nullptr);
        EXPECT_EQ(hub.GetUnicastNVR(), nvr);
        EXPECT_EQ(hub.ConnectByAddress(Ip(peers_[0]), 8080), nullptr);  // one at a time
        ASSERT_TRUE(WaitFor([&] { return hub.GetUnicastNVR() == nullptr; }));
        Rest();  // a given-up endpoint is destroyed from the event loop
        if (keep == 1) {
            EXPECT_EQ(hub.appended, std::vector<CNVRCmdIntra*>{nvr});
            EXPECT_EQ(hub.GetNVRList(), std::vector<CNVRCmdIntra*>{nvr});
        } else {
            EXPECT_TRUE(hub.appended.empty());
            EXPECT_TRUE(hub.GetNVRList().empty());
            hub.adoptOnConnect = -1;
            EXPECT_NE(hub.ConnectByAddress(Ip(peers_[0]), 8080), nullptr);
        }
        hub.Stop();
    }
}

TEST_F(DiscoveryLab, GivingUpAnAdoptedNVRLeavesTheAttemptHeldAlone)
{
    LabSim sim({peers_[0], peers_[1]});
    ASSERT_TRUE(sim.Ready());
    platform::VirtualClock clock;
    TestHub hub;
    hub.adoptOnConnect = 1;
    CNVRCmdIntra* adopted = hub.ConnectByAddress(Ip(peers_[0]), 8080);
    ASSERT_NE(adopted, nullptr);
    ASSERT_TRUE(WaitFor([&] { return hub.GetNVRList() == std::vector<CNVRCmdIntra*>{adopted}; }));
    hub.adoptOnConnect = -1;
    CNVRCmdIntra* attempt = hub.ConnectByAddress(Ip(peers_[1]), 8080);
    ASSERT_NE(attempt, nullptr);

    // The hub drops an NVR added by address whose login fails, also one adopted long ago; the
    // attempt that the add-by-address dialog holds meanwhile is neither given up nor adopted.
    for (int keep : {0, 1}) {
        SCOPED_TRACE(keep);
        EXPECT_EQ(hub.AdoptUnicast(adopted, keep), 0);
        Rest();
        EXPECT_EQ(hub.GetUnicastNVR(), attempt);
        EXPECT_EQ(hub.GetNVRList(), std::vector<CNVRCmdIntra*>{adopted});
    }
    ASSERT_TRUE(WaitFor([&] { return !hub.connects[attempt].empty(); }));
    EXPECT_EQ(hub.connects[attempt], std::vector<int>{0});
    // Adopted once logged in, as the add-by-address dialog does: before, its device id is not
    // known yet and could not be told from another NVR's.
    ASSERT_TRUE(WaitFor([&] { return !hub.logins[attempt].empty(); }));
    EXPECT_EQ(hub.AdoptUnicast(attempt, 1), 1);
    hub.Stop();
}

struct ReplySink : CNVRCmdBaseSink {
    std::vector<std::pair<uint16_t, bool>> replies;  // (command, parsed)
    void OnCmdResult(CNVRCmdBase*, const NVRCmdHeader* header, const void* reply, uint16_t, const void*) override
    {
        replies.emplace_back(header->CommandID, reply != nullptr);
    }
};

TEST_F(DiscoveryLab, UnconnectedNVRIsReachedOverTheGroupAndOnlyFromItsOwnAddress)
{
    LabSim sim({peers_[0] + ",tcp=refuse,udp=off"});
    ASSERT_TRUE(sim.Ready());
    platform::VirtualClock clock;
    TestHub hub;
    hub.Start();
    ASSERT_TRUE(WaitFor([&] { return hub.appended.size() == 1; }));
    CNVRCmdIntra* nvr = hub.appended[0];
    // UDP fails by the refusal of the NVR's host, or, when that is rate-limited, by time-out.
    if (!WaitFor([&] { return !hub.connects[nvr].empty(); }, 1000))
        clock.Advance(kNetUdpConnectTimeout);
    ASSERT_TRUE(WaitFor([&] { return !hub.connects[nvr].empty(); }));
    EXPECT_NE(hub.connects[nvr][0], 0);
    EXPECT_EQ(nvr->GetState(), 0);

    ASSERT_TRUE(nvr->Login("admin"));
    ASSERT_TRUE(WaitFor([&] { return hub.logins[nvr].size() == 1; }));
    EXPECT_EQ(hub.logins[nvr], std::vector<int>{0});

    ReplySink sink;
    nvr->SetSink(&sink);
    GetGroupListRequest request{};
    ASSERT_NE(nvr->SendCmd(5, &request, AUTO), 0);
    ASSERT_TRUE(WaitFor([&] { return !sink.replies.empty(); }));
    EXPECT_EQ(sink.replies[0], std::make_pair(uint16_t(6), true));

    // An unasked camera status with the NVR's device id: from another host it is dropped, from
    // the NVR's own address it is taken. The one from the NVR goes second, on the same way, so
    // that once it has come the first has come too.
    sink.replies.clear();
    const auto status = Header(81, nvr->GetDeviceID(), nvr->GetClientID());
    SendFromLab(Ip(links_[0]), Ip("236.5.7.31"), 8150, status);
    SendFromLab(Ip(peers_[0]), Ip("236.5.7.31"), 8150, status);
    ASSERT_TRUE(WaitFor([&] { return !sink.replies.empty(); }));
    Rest();
    ASSERT_EQ(sink.replies.size(), 1u) << "the status from another host was taken";
    EXPECT_EQ(sink.replies[0].first, 81);
    nvr->SetSink(nullptr);
    hub.Stop();
}

// Records the result of every group-list request answered.
struct GroupListResults : CNVRCmdBaseSink {
    std::vector<int64_t> results;  // -1: no readable reply
    void OnCmdResult(CNVRCmdBase*, const NVRCmdHeader* header, const void* reply, uint16_t, const void*) override
    {
        if (header->CommandID == 6 || header->CommandID == 0)
            results.push_back(reply != nullptr ? static_cast<const GetGroupListReply*>(reply)->Result : -1);
    }
};

// An NVR that answers the search and the group 1.5 s late and refuses TCP: a login starts over
// the group, then TCP opens and the search finds the NVR again, so that its connection comes up
// before the challenge arrives, or between the challenge and the result. The login must end as
// one success, on the connection: the NVR then takes requests there.
TEST_F(DiscoveryLab, LoginThatCrossesTheConnectionComingUpRunsAgainOnTheConnection)
{
    const struct {
        const char* name;
        int searchBeforeLoginMs;  // the search restarts this long before the login (negative: after)
    } cases[] = {{"connected before the challenge", 300}, {"connected between the challenge and the result", -500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LabSim sim({peers_[0] + ",tcp=refuse,udp=off,delay=1500"});
        ASSERT_TRUE(sim.Ready());
        platform::VirtualClock clock;
        TestHub hub;
        hub.loginOnConnect = false;
        hub.Start();
        ASSERT_TRUE(WaitFor([&] { return hub.appended.size() == 1; }));
        CNVRCmdIntra* nvr = hub.appended[0];
        if (!WaitFor([&] { return !hub.connects[nvr].empty(); }, 1000))
            clock.Advance(kNetUdpConnectTimeout);
        ASSERT_TRUE(WaitFor([&] { return !hub.connects[nvr].empty(); }));
        ASSERT_NE(nvr->GetState(), 1);
        ASSERT_TRUE(WaitFor([&] { return hub.Swept(); }));
        clock.Advance(5000);  // the first search ends, its sweep behind it
        Rest();               // and what its sweep posted has run
        sim.Command("tcp " + peers_[0] + " open");

        // The two are set apart in real time, as the NVR's delay is: a busy machine may bring
        // them closer, and the login must end as one success whichever comes first.
        hub.progress.clear();
        if (c.searchBeforeLoginMs > 0) {
            hub.RestartSearch();
            platform::ProcessEvents(static_cast<uint32_t>(c.searchBeforeLoginMs));
            ASSERT_TRUE(nvr->Login("admin"));
        } else {
            ASSERT_TRUE(nvr->Login("admin"));
            platform::ProcessEvents(static_cast<uint32_t>(-c.searchBeforeLoginMs));
            hub.RestartSearch();
        }
        ASSERT_TRUE(WaitFor([&] { return !hub.logins[nvr].empty(); }, 8000));
        // Every late answer, over the group and to the sweep, has come once the echoes have, 1.5 s
        // late as well; the restarted search has sent all it sends once its sweep is behind it.
        ASSERT_TRUE(WaitFor([&] { return hub.Swept(); }));
        ASSERT_TRUE(EveryAnswerIn(hub.GetSearch(), hub.echoes, {peers_[0]}, 8000));
        EXPECT_EQ(hub.logins[nvr], std::vector<int>{0});
        EXPECT_EQ(nvr->GetState(), 1);

        GroupListResults sink;
        nvr->SetSink(&sink);
        GetGroupListRequest request{};
        ASSERT_NE(nvr->SendCmd(5, &request, AUTO), 0);
        ASSERT_TRUE(WaitFor([&] { return !sink.results.empty(); }));
        EXPECT_EQ(sink.results, std::vector<int64_t>{0}) << "the connection is not logged in";
        nvr->SetSink(nullptr);
        hub.Stop();
    }
}

// An NVR loses power: no FIN and no reset reach the client. Keep-alive finds the dead connection
// (its times shortened here from 60 s to 3 s), the NVR leaves the list after the offline wait,
// and once it is back it is found and logged in to again.
TEST_F(DiscoveryLab, NVRThatLosesPowerIsFoundDeadLeavesTheListAndIsLoggedInToWhenBack)
{
    NetworkSetKeepAlive(1, 1, 2);
    LabSim sim({peers_[0]});
    ASSERT_TRUE(sim.Ready());
    platform::VirtualClock clock;
    TestHub hub;
    hub.Start();
    ASSERT_TRUE(WaitFor([&] { return hub.appended.size() == 1; }));
    CNVRCmdIntra* nvr = hub.appended[0];
    ASSERT_TRUE(WaitFor([&] { return hub.logins[nvr].size() == 1; }));
    EXPECT_EQ(hub.logins[nvr], std::vector<int>{0});
    clock.Advance(5000);  // the first search ends

    sim.Command("vanish " + peers_[0]);
    ASSERT_TRUE(WaitFor([&] { return hub.closes[nvr] == 1; }, 15000)) << "the dead connection was not noticed";
    EXPECT_NE(nvr->GetState(), 1);
    clock.Advance(30000);
    EXPECT_EQ(hub.removed, std::vector<CNVRCmdIntra*>{nvr});
    EXPECT_TRUE(hub.GetNVRList().empty());
    Rest();  // the endpoint is destroyed from the event loop
    hub.logins.clear();  // a new endpoint may take the old one's address

    sim.Command("return " + peers_[0]);
    hub.RestartSearch();
    ASSERT_TRUE(WaitFor([&] { return hub.appended.size() == 2; }));
    CNVRCmdIntra* back = hub.appended[1];
    ASSERT_TRUE(WaitFor([&] { return hub.logins[back].size() == 1; }));
    EXPECT_EQ(hub.logins[back], std::vector<int>{0});
    hub.Stop();
    NetworkSetKeepAlive(kNetKeepAliveIdleSeconds, kNetKeepAliveIntervalSeconds, kNetKeepAliveCount);
}

}  // namespace
