/*
 * Checks how a server type probe tells a media server from a directory server, and which result it
 * reports when login, host or connection fails. The fixture runs the simulated servers on a
 * loopback address, and its sink collects the reports. A test starts a server on a free port,
 * probes it and compares the result and transport. Timeouts are driven by a virtual clock, so the
 * minute-long wait is stepped through by hand.
 */
#include "DSimServer.h"
#include "IServerType.h"
#include "ZSimSample.h"
#include "ZSimServer.h"
#include "loopback.h"
#include "platform/net/Network.h"
#include "platform/time/clock.h"
#include "platform/windows/event_loop.h"
#include "traffic_wait.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Reported {
    std::string host;
    uint16_t port;
    std::string user;
    int32_t result;
    uint32_t transport;
};

struct ProbeSink : IServerTypeSink {
    void OnServerType(const char* host, uint16_t port, const char* user, const char*, int32_t result,
                      uint32_t transport) override
    {
        // The user is turned into a string here, so the prober has to hand over a non-null pointer
        // even when it was given none.
        reports.push_back({host, port, user, result, transport});
    }
    std::vector<Reported> reports;
};

class ServerTypeProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bind address is set before the network starts, so that it is in force from the
        // outset.
        NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(0));
        NetworkInit();
        host_ = rivozor::test::LoopbackAddress(0);
        probe_ = CreateServerType(&sink_);
    }
    void TearDown() override
    {
        // The probe goes first, while its servers and the network still exist; events left over
        // are then processed before the network is shut down.
        EXPECT_TRUE(DestroyServerType(probe_));
        zsim_.reset();
        dsim_.reset();
        platform::ProcessEvents();
        NetworkFini();
        NetworkSetBindAddress(0);
    }
    uint16_t StartZsim()
    {
        zstate_ = zsim::SampleState(MEDIASERVER_FRAMES_DIR);
        zsim_ = std::make_unique<zsim::ZSimServer>(zstate_);
        return zsim_->Start(0);
    }
    uint16_t StartDsim()
    {
        dstate_.accounts["admin"] = "secret";
        dsim_ = std::make_unique<dsim::DSimServer>(dstate_);
        return dsim_->Start(0);
    }
    // Probes and waits for the one report.
    Reported Probe(uint16_t port, const std::string& user, const std::string& password, uint32_t mask = 0)
    {
        sink_.reports.clear();
        probe_->Probe(host_.c_str(), port, user.c_str(), password.c_str(), 0, mask);
        EXPECT_TRUE(platform::ProcessEventsUntil([&] { return !sink_.reports.empty(); }, 5000));
        // On a timeout the empty report has result 0, which none of the tests expect, so the
        // caller's own check fails as well.
        return sink_.reports.empty() ? Reported{} : sink_.reports[0];
    }

    platform::VirtualClock clock_;
    std::string host_;
    ProbeSink sink_;
    IServerType* probe_ = nullptr;
    // Tests change this state after the server has started and count on the running server to see
    // it.
    zsim::ZState zstate_;
    std::unique_ptr<zsim::ZSimServer> zsim_;
    dsim::State dstate_;
    std::unique_ptr<dsim::DSimServer> dsim_;
};

}  // namespace

TEST_F(ServerTypeProbe, AMediaServerAnswers17)
{
    const uint16_t port = StartZsim();
    const Reported r = Probe(port, "admin", "secret");
    EXPECT_EQ(r.result, 17);
    EXPECT_EQ(r.transport, 1u);
    EXPECT_EQ(r.host, host_);
    EXPECT_EQ(r.port, port);
    EXPECT_EQ(r.user, "admin");
    // Mask 0x100 moves the probe to transport 2, where the default mask gave 1.
    EXPECT_EQ(Probe(port, "admin", "secret", 0x100).transport, 2u);
    EXPECT_EQ(Probe(port, "admin", "wrong").result, 3);
    EXPECT_EQ(Probe(port, "nobody", "secret").result, 2);
}

TEST_F(ServerTypeProbe, ADirectoryServerAnswers19)
{
    const uint16_t port = StartDsim();
    EXPECT_EQ(Probe(port, "admin", "secret").result, 19);
    // Pairs of the value the directory server is forced to return and the result expected: 26, for
    // example, is reported as 5.
    const std::pair<uint32_t, int32_t> results[] = {{1, 3}, {2, 2}, {26, 5}, {27, 6}, {13, 4}};
    for (const auto& [value, result] : results) {
        SCOPED_TRACE(value);
        dstate_.forcedResult = value;
        EXPECT_EQ(Probe(port, "admin", "secret").result, result);
    }
}

TEST_F(ServerTypeProbe, AUserNameTooLongForTheDirectoryHello)
{
    const uint16_t port = StartDsim();
    const Reported r = Probe(port, std::string(25, 'u'), "secret");
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(r.transport, 1u);
}

TEST_F(ServerTypeProbe, ASilentServerGives4AfterAMinute)
{
    const uint16_t port = StartZsim();
    zstate_.knobs.silent = true;
    probe_->Probe(host_.c_str(), port, "admin", "secret", 0, 0x80);
    // The request has to reach the server first, so that the time below passes while the probe is
    // waiting for an answer.
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return !zstate_.records.empty(); }, 5000));
    clock_.Advance(59999);
    rivozor::test::Rest();
    EXPECT_TRUE(sink_.reports.empty());
    // This brings the total to 60000, the exact point where the probe gives up.
    clock_.Advance(1);
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return !sink_.reports.empty(); }, 5000));
    EXPECT_EQ(sink_.reports[0].result, 4);
}

TEST_F(ServerTypeProbe, AHostThatIsNoAddressFailsInsideProbe)
{
    probe_->Probe("media.invalid", 5000, nullptr, nullptr, 1, 0);
    // The report is there without any event processing, so it was made before Probe returned.
    ASSERT_EQ(sink_.reports.size(), 1u);
    EXPECT_EQ(sink_.reports[0].result, 1);
    EXPECT_EQ(sink_.reports[0].transport, 0u);
    EXPECT_EQ(sink_.reports[0].host, "media.invalid");
    EXPECT_EQ(sink_.reports[0].user, "");
    EXPECT_FALSE(DestroyServerType(nullptr));
}

TEST_F(ServerTypeProbe, NothingListeningGives1)
{
    const uint16_t port = StartZsim();
    zsim_.reset();  // the port is free again: TCP is refused, UDP hears a refusal
    EXPECT_EQ(Probe(port, "admin", "secret").result, 1);
}
