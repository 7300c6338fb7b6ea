/*
 * Checks the vtimer objects against a virtual clock that moves only when a test calls Advance.
 * Timers that fall due during an Advance call on_timer on the fixture's sink, which notes the id
 * and the clock's time, so a test can compare exact tick lists. The sink may then run an action
 * that calls back into the same vtimer, and the later tests use this to restart, kill or destroy
 * timers from inside a tick.
 */
#include "vtimer.h"

#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Records every tick with the virtual time it came at; an optional action runs inside on_timer.
class RecordingSink : public vtimersink
{
public:
    explicit RecordingSink(const platform::VirtualClock& clock) : clock_(clock) {}
    void on_timer(uint32_t id) override
    {
        // Noted before the action runs, so the tick is on record even when the action destroys the
        // timer.
        ticks.push_back({id, clock_.Now()});
        if (action) action(id);
    }

    struct Tick
    {
        uint32_t id;
        uint64_t at;
        bool operator==(const Tick&) const = default;
    };
    std::vector<Tick> ticks;
    std::function<void(uint32_t)> action;

private:
    const platform::VirtualClock& clock_;
};

class VTimer : public testing::Test
{
protected:
    // Declared before sink_, which keeps a reference to it.
    platform::VirtualClock clock_;
    RecordingSink sink_{clock_};
};

using Ticks = std::vector<RecordingSink::Tick>;

TEST_F(VTimer, IdsStartAtHundredPerObject)
{
    vtimer* a = CreateVTimer();
    vtimer* b = CreateVTimer();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->start(&sink_, 1000), 100u);
    EXPECT_EQ(a->start(&sink_, 1000), 101u);
    a->kill(101);
    EXPECT_EQ(a->start(&sink_, 1000), 102u);  // never reused
    EXPECT_EQ(b->start(&sink_, 1000), 100u);
    DestroyVTimer(a);
    DestroyVTimer(b);
    DestroyVTimer(nullptr);
}

TEST_F(VTimer, PeriodicTicksAndRestartCountsFromTheRestart)
{
    vtimer* t = CreateVTimer();
    const uint32_t id = t->start(&sink_, 30000);
    clock_.Advance(20000);
    EXPECT_NE(t->restart(id, 30000), 0u);
    // The restart came at 20000, so the tick is due at 50000; this step stops at 49999, well past
    // the 30000 of the first start.
    clock_.Advance(29999);
    EXPECT_TRUE(sink_.ticks.empty());
    clock_.Advance(1);
    clock_.Advance(30000);
    EXPECT_EQ(sink_.ticks, (Ticks{{id, 50000}, {id, 80000}}));
    DestroyVTimer(t);
    clock_.Advance(60000);
    EXPECT_EQ(sink_.ticks.size(), 2u);
}

TEST_F(VTimer, KilledIdStaysSilentEvenWhenRestarted)
{
    vtimer* t = CreateVTimer();
    const uint32_t killed = t->start(&sink_, 1000);
    const uint32_t alive = t->start(&sink_, 1500);
    t->kill(killed);
    // Restarting a killed id must not revive it, so only the 1500 timer ticks, at 1500 and 3000.
    t->restart(killed, 1000);
    t->kill(999);  // unknown: nothing happens
    clock_.Advance(3000);
    EXPECT_EQ(sink_.ticks, (Ticks{{alive, 1500}, {alive, 3000}}));
    DestroyVTimer(t);
}

TEST_F(VTimer, SinkRestartsItsOwnTimerWithANewPeriod)
{
    vtimer* t = CreateVTimer();
    sink_.action = [&](uint32_t id) { t->restart(id, 60000); };
    const uint32_t id = t->start(&sink_, 30000);
    // The period set inside the first tick holds from then on: 30000, then 90000 and 150000, with
    // nothing at 60000.
    clock_.Advance(150000);
    EXPECT_EQ(sink_.ticks, (Ticks{{id, 30000}, {id, 90000}, {id, 150000}}));
    DestroyVTimer(t);
}

TEST_F(VTimer, SinkKillsItsTimerAndStartsAnother)
{
    vtimer* t = CreateVTimer();
    uint32_t second = 0;
    sink_.action = [&](uint32_t id) {
        if (id == 100) {
            t->kill(id);
            second = t->start(&sink_, 500);
        }
    };
    t->start(&sink_, 1000);
    // A timer started during an Advance still ticks within it: 101 begins at 1000 and is due at
    // 1500 and 2000.
    clock_.Advance(2000);
    EXPECT_EQ(second, 101u);
    EXPECT_EQ(sink_.ticks, (Ticks{{100, 1000}, {101, 1500}, {101, 2000}}));
    DestroyVTimer(t);
}

// The offline-wait pattern: the sink destroys the whole vtimer from inside its callback while
// another of its timers is due at the same moment.
TEST_F(VTimer, SinkDestroysTheVTimerInsideItsCallback)
{
    vtimer* t = CreateVTimer();
    sink_.action = [&](uint32_t id) {
        t->kill(id);
        DestroyVTimer(t);
        t = nullptr;
    };
    t->start(&sink_, 30000);
    t->start(&sink_, 30000);
    // Both timers are due at 30000, but the first tick destroys their owner, so 101 must stay
    // silent.
    clock_.Advance(120000);
    EXPECT_EQ(sink_.ticks, (Ticks{{100, 30000}}));
    EXPECT_EQ(t, nullptr);

    vtimer* again = CreateVTimer();  // the service still works afterwards
    ASSERT_NE(again, nullptr);
    // The old action works through t, which is null by now.
    sink_.action = nullptr;
    EXPECT_EQ(again->start(&sink_, 10), 100u);
    clock_.Advance(10);
    EXPECT_EQ(sink_.ticks.size(), 2u);
    DestroyVTimer(again);
}

}  // namespace
