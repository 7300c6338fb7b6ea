/*
 * Drives the library's timers from a virtual clock, so minutes of ticks pass at once and their
 * moments compare exactly. The sink notes each tick in milliseconds since start_, which a test
 * moves up to the present when it wants to count from zero again. Advancing the clock is what
 * delivers the ticks; the tests never run the event loop for them.
 */
#include "NetTestSupport.h"

#include "platform/time/clock.h"

#include <memory>

namespace rivozor::test {
namespace {

class NetTimerTest : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        clock_ = std::make_unique<platform::VirtualClock>(1000);
        start_ = clock_->Now();
    }
    void TearDown() override
    {
        NetTest::TearDown();
        clock_.reset();
    }

    struct Sink : INetTimerSink {
        int OnTimer(uintptr_t parameter, INetTimer* timer) override
        {
            ticks.push_back(now());
            parameters.push_back(parameter);
            // Runs after the tick is noted, and nothing here touches the timer afterwards, because
            // the action may have destroyed it.
            if (action)
                action(timer);
            return 0;
        }
        std::function<uint32_t()> now;
        std::vector<uint32_t> ticks;
        std::vector<uintptr_t> parameters;
        std::function<void(INetTimer*)> action;
    };

    Sink Recording()
    {
        Sink sink;
        // Captures the fixture, not the local sink, so it stays valid in the returned object;
        // start_ is read at each tick, so moving it later takes effect.
        sink.now = [this] { return static_cast<uint32_t>(clock_->Now() - start_); };
        return sink;
    }

    std::unique_ptr<platform::VirtualClock> clock_;
    uint64_t start_ = 0;
};

TEST_F(NetTimerTest, TicksEachPeriodUntilStopped)
{
    Sink sink = Recording();
    INetTimer* timer = CreateNetTimer(&sink);
    timer->Stop();
    clock_->Advance(10000);
    EXPECT_TRUE(sink.ticks.empty());

    start_ = clock_->Now();
    timer->Start(30000, 7);
    clock_->Advance(95000);
    EXPECT_EQ(sink.ticks, (std::vector<uint32_t>{30000, 60000, 90000}));
    EXPECT_EQ(sink.parameters, (std::vector<uintptr_t>{7, 7, 7}));
    timer->Stop();
    clock_->Advance(100000);
    EXPECT_EQ(sink.ticks.size(), 3u);
    NetworkDestroyTimer(timer);
}

TEST_F(NetTimerTest, StartOnAnArmedTimerRearmsFromNowWithTheNewPeriod)
{
    Sink sink = Recording();
    INetTimer* timer = CreateNetTimer(&sink);
    timer->Start(30000, 1);
    clock_->Advance(20000);
    // At 20000 the tick pending for 30000 is dropped. The new ones fall at 20000 + 60000 = 80000
    // and at 140000, within the 150000 advanced in all.
    timer->Start(60000, 2);
    clock_->Advance(130000);
    EXPECT_EQ(sink.ticks, (std::vector<uint32_t>{80000, 140000}));
    EXPECT_EQ(sink.parameters, (std::vector<uintptr_t>{2, 2}));
    NetworkDestroyTimer(timer);
}

// In the restart case the tick at 1000 begins a period of 5000, giving 6000 and 11000; the next,
// at 16000, lies past the 12000 advanced.
TEST_F(NetTimerTest, StopRestartOrDestroyInsideOnTimer)
{
    const struct {
        const char* name;
        std::function<void(INetTimer*&)> action;
        std::vector<uint32_t> ticks;
    } cases[] = {
        {"stop", [](INetTimer*& t) { t->Stop(); }, {1000}},
        {"restart with a longer period", [](INetTimer*& t) { t->Start(5000, 0); }, {1000, 6000, 11000}},
        {"destroy", [](INetTimer*& t) { NetworkDestroyTimer(t); t = nullptr; }, {1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start_ = clock_->Now();
        Sink sink = Recording();
        INetTimer* timer = CreateNetTimer(&sink);
        // Hands over the local variable, not the argument, so the destroy case can null it and the
        // cleanup below does not destroy the timer again.
        sink.action = [&](INetTimer*) { c.action(timer); };
        timer->Start(1000, 0);
        clock_->Advance(12000);
        EXPECT_EQ(sink.ticks, c.ticks);
        if (timer)
            NetworkDestroyTimer(timer);
    }
}

}  // namespace
}  // namespace rivozor::test
