/*
 * Runs timers, tick counts and sleeps first on a virtual clock that the test moves by hand, then
 * on the real one. While a VirtualClock lives, NowMs, GetTickCount and Sleep follow it, and
 * Advance runs the timers that come due. Without one, timers fire from ProcessEventsUntil. Pending
 * timers outlive a change of clock, so a callback that refers to a test's locals has to run or be
 * cancelled before that test returns.
 */
#include "platform/time/clock.h"
#include "platform/windows/event_loop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(TickCount, DifferencesHoldAcrossTheWrap)
{
    struct Case {
        uint64_t start;
        uint64_t step;
    };
    // The first row starts at tick 0xFFFFFF9B; 300 ms later the tick count reads 199, and 199 -
    // 0xFFFFFF9B modulo 2^32 is 300 again. The last row takes the largest step a DWORD difference
    // can tell: one more would read as 0.
    const Case cases[] = {
        {0xFFFFFFFFull - 100, 300},  // wraps within the step
        {0xFFFFFFFFull, 1},          // the last tick before the wrap
        {0xFFFFFFFFull - 29999, 30000},
        {0, 0xFFFFFFFFull},
    };
    for (const auto& c : cases) {
        platform::VirtualClock clock(c.start);
        const DWORD before = GetTickCount();
        EXPECT_EQ(before, static_cast<DWORD>(c.start));
        clock.Advance(c.step);
        EXPECT_EQ(static_cast<DWORD>(GetTickCount() - before), static_cast<DWORD>(c.step)) << c.start;
        EXPECT_EQ(platform::NowMs(), c.start + c.step) << "the 64-bit clock never wraps";
    }
}

TEST(VirtualClock, RunsDueTimersInDeadlineOrderAtTheirDeadlines)
{
    platform::VirtualClock clock(1000);
    std::vector<std::pair<int, uint64_t>> fired;  // which, and the clock when it ran
    // The inner lambda copies which, because the parameter is gone once note returns.
    auto note = [&](int which) { return [&fired, which] { fired.emplace_back(which, platform::NowMs()); }; };
    platform::ScheduleTimerAfter(300, note(3));
    platform::ScheduleTimerAfter(100, note(1));
    platform::ScheduleTimerAfter(200, note(2));
    platform::ScheduleTimerAfter(100, note(11));  // same deadline: after the one scheduled first

    // At 1099 nothing is due; the next millisecond reaches 1100 and runs 1 and 11. The long step
    // then ends at 2100, yet its callbacks must see 1200 and 1300, their own deadlines.
    clock.Advance(99);
    EXPECT_TRUE(fired.empty());
    clock.Advance(1);
    clock.Advance(1000);
    const std::vector<std::pair<int, uint64_t>> expected{{1, 1100}, {11, 1100}, {2, 1200}, {3, 1300}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock.Now(), 2100u);
}

TEST(VirtualClock, CancelledTimerNeverRuns)
{
    platform::VirtualClock clock;
    int runs = 0;
    const auto a = platform::ScheduleTimerAfter(100, [&] { ++runs; });
    // Declared ahead of the callback that captures it by reference, which thus sees the id
    // assigned further down.
    platform::TimerId b = 0;
    // A callback that cancels a timer due in the same step.
    platform::ScheduleTimerAfter(50, [&] { EXPECT_TRUE(platform::CancelTimer(b)); });
    b = platform::ScheduleTimerAfter(60, [&] { runs += 100; });
    EXPECT_TRUE(platform::CancelTimer(a));
    // A second cancel finds no such timer and reports false.
    EXPECT_FALSE(platform::CancelTimer(a));
    clock.Advance(1000);
    EXPECT_EQ(runs, 0);
}

TEST(VirtualClock, TimersScheduledByCallbacksRunWithinTheSameAdvance)
{
    platform::VirtualClock clock;
    std::vector<uint64_t> ticks;
    platform::TimerId current = 0;
    // A std::function, so that the lambda can name itself to schedule its next run.
    std::function<void()> periodic = [&] {
        ticks.push_back(platform::NowMs());
        current = platform::ScheduleTimerAfter(300, periodic);
    };
    current = platform::ScheduleTimerAfter(300, periodic);
    clock.Advance(1000);
    EXPECT_EQ(ticks, (std::vector<uint64_t>{300, 600, 900}));
    // This reaches exactly 1200, the deadline left over from the run at 900, so a fourth tick is
    // added.
    clock.Advance(200);
    EXPECT_EQ(ticks.size(), 4u);
    // The fourth run left a timer due at 1500 that refers to this test's locals.
    EXPECT_TRUE(platform::CancelTimer(current));
}

TEST(VirtualClock, SleepOnTheOwnerThreadMovesTimeWithoutRunningTimers)
{
    platform::VirtualClock clock(5);
    int runs = 0;
    platform::ScheduleTimerAfter(10, [&] { ++runs; });
    Sleep(50);
    EXPECT_EQ(clock.Now(), 55u);
    EXPECT_EQ(runs, 0);
    // The sleep went past the deadline at 15 without running the timer; even a step of zero runs
    // what is overdue.
    clock.Advance(0);
    EXPECT_EQ(runs, 1);
}

TEST(VirtualClock, WorkerSleepNeverBlocksATestThatWaitsForTheWorker)
{
    platform::VirtualClock clock(7);
    std::thread worker([] {
        for (int i = 0; i < 128; ++i)
            Sleep(50);
    });
    worker.join();  // would hang if the worker waited for virtual time to move
    EXPECT_EQ(clock.WorkerSleepTotal(), 128u * 50u);
    EXPECT_EQ(clock.Now(), 7u);
}

TEST(VirtualClock, PendingTimersKeepTheirRemainingTimeAcrossClockChanges)
{
    int runs = 0;
    platform::ScheduleTimerAfter(1000, [&] { ++runs; });
    {
        // The timer set on the real clock has about 1000 ms left, so under this far-off start it
        // must wait through 900 and run by 1100. An unadjusted deadline would bear no relation to
        // the new time.
        platform::VirtualClock clock(0xFFFFFF00ull);
        clock.Advance(900);
        EXPECT_EQ(runs, 0);
        clock.Advance(200);
        EXPECT_EQ(runs, 1);
    }
    // And back on the real clock, a timer set under the virtual one.
    {
        platform::VirtualClock clock;
        platform::ScheduleTimerAfter(10, [&] { ++runs; });
    }
    EXPECT_TRUE(platform::ProcessEventsUntil([&] { return runs == 2; }, 5000));
}

TEST(Clock, TimerFiresThroughTheEventLoopOnTheRealClock)
{
    const uint64_t start = platform::NowMs();
    uint64_t fired_at = 0;
    platform::ScheduleTimerAfter(30, [&] { fired_at = platform::NowMs(); });
    EXPECT_TRUE(platform::ProcessEventsUntil([&] { return fired_at != 0; }, 5000));
    EXPECT_GE(fired_at - start, 30u);
}

TEST(Clock, SleepWaitsOnTheRealClock)
{
    // The bound below is 19, so a difference one tick short of the sleep still passes.
    const DWORD before = GetTickCount();
    Sleep(20);
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - before), 19u);
}

}  // namespace
