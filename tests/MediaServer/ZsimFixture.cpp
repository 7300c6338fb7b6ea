/*
 * Runs the facade and zsim in one process and turns their asynchronous talk into steps a test can
 * wait for. SetUp creates the facade, StartSim sets the port that Connect needs, and Login adds
 * the waiting to Connect. Each wait runs platform events until its condition holds or a limit of
 * 5000 is reached; zsim reports through state_, the facade through rec_.
 */
#include "ZsimFixture.h"

#include "ZSimSample.h"
#include "loopback.h"
#include "platform/net/Network.h"
#include "platform/windows/event_loop.h"
#include "traffic_wait.h"

namespace ms_test {

void ZsimTest::SetUp()
{
    NetworkSetBindAddress(rivozor::test::LoopbackAddressValue(0));
    NetworkInit();
    host_ = rivozor::test::LoopbackAddress(0);
    state_ = zsim::SampleState(MEDIASERVER_FRAMES_DIR);
    ms_ = CreateMediaServer(&rec_, &rec_, &rec_, &rec_);
}

void ZsimTest::TearDown()
{
    // The facade goes first, then zsim; events still queued are run before the network is shut
    // down.
    DestroyMediaServer(ms_);
    sim_.reset();
    platform::ProcessEvents();
    NetworkFini();
    NetworkSetBindAddress(0);
}

void ZsimTest::StartSim()
{
    sim_ = std::make_unique<zsim::ZSimServer>(state_);
    port_ = sim_->Start(0);
    ASSERT_NE(port_, 0);
}

int32_t ZsimTest::Connect(uint32_t mask, const std::string& user)
{
    MSLoginParam login{host_, port_, user, state_.password};
    return ms_->GetCommand()->Connect(login, 0, 0, mask);
}

int32_t ZsimTest::Login(uint32_t mask)
{
    const int32_t id = Connect(mask);
    EXPECT_NE(id, 0);
    EXPECT_TRUE(WaitFor("OnLogin " + std::to_string(id) + " 0"));
    // zsim answers the log-in's last request (112) with its options.
    EXPECT_TRUE(WaitFor("OnServerOption " + std::to_string(id) + " 0 1"));
    return id;
}

bool ZsimTest::OpenMedia(int32_t id, uint32_t camera, uint8_t transport)
{
    if (!ms_->GetMedia()->OpenMediaConnection(id, camera, transport, 1))
        return false;
    return WaitFor("OnMediaConnect " + std::to_string(id) + " " + std::to_string(camera) + " 0");
}

bool ZsimTest::Wait(const std::function<bool()>& done) const
{
    return platform::ProcessEventsUntil(done, 5000);
}

bool ZsimTest::StreamFrames(size_t count)
{
    // The limit of 200 steps makes a stalled stream end in false instead of looping forever.
    for (int step = 0; step < 200 && rec_.frames.size() < count; ++step) {
        const uint32_t sent = state_.mediaSent;
        clock_.Advance(state_.streamPeriodMs);
        Wait([&] { return state_.mediaSent > sent; });
        // A step also ends once the acks match the frames sent, even if the recorder holds fewer
        // frames than that.
        Wait([&] {
            return rec_.frames.size() >= count || rec_.frames.size() >= state_.mediaSent ||
                   state_.acks.size() >= state_.mediaSent;
        });
    }
    return rec_.frames.size() >= count;
}

bool ZsimTest::WaitFor(const std::string& event) const
{
    return Wait([&] { return rec_.Has(event); });
}

void ZsimTest::Settle() const
{
    rivozor::test::Rest();
}

std::vector<zsim::ZRecord> ZsimTest::Recorded(uint8_t command) const
{
    std::vector<zsim::ZRecord> out;
    for (const zsim::ZRecord& r : state_.records)
        if (r.command == command)
            out.push_back(r);
    return out;
}

}  // namespace ms_test
