// The discovery manager's search timer on virtual time; the searches it starts are recorded
// instead of sent.

#include "CNVRIntraManager.h"

#include "platform/time/clock.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks when the discovery manager searches and in which mode. The overridden StartSearch notes
// the virtual second and mode of a search, while the other callbacks do nothing. Each test creates
// the virtual clock before the manager, calls Start, moves the clock forward and compares the
// recorded pairs, then calls Stop.
class RecordingManager : public CNVRIntraManager {
public:
    std::vector<std::pair<uint64_t, uint32_t>> searches;  // (seconds, mode)
    void StartSearch(uint32_t mode) override { searches.emplace_back(platform::NowMs() / 1000, mode); }
    void OnAppend(CNVRCmdIntra*) override {}
    void OnRemove(CNVRCmdIntra*) override {}
    void OnConnectResult(int, CNVRCmdIntra*) override {}
    void OnConnectionClosed(int, CNVRCmdIntra*) override {}
    void OnLoginResult(int, CNVRCmdIntra*) override {}
};

using Schedule = std::vector<std::pair<uint64_t, uint32_t>>;

TEST(DiscoverySchedule, ThirtySecondsForFourPeriodsThenSixtyWithTheSweepOnEveryOtherTick)
{
    platform::VirtualClock clock;
    RecordingManager manager;
    manager.Start();
    clock.Advance(720 * 1000);
    // Start searches at once, so the list opens at second 0. Four 30-second periods end at 120 and
    // 60-second ones follow; mode 1 first appears at 480 and then alternates with mode 3.
    const Schedule expected = {{0, 3},   {30, 3},  {60, 3},  {90, 3},  {120, 3}, {180, 3}, {240, 3},
                               {300, 3}, {360, 3}, {420, 3}, {480, 1}, {540, 3}, {600, 1}, {660, 3}, {720, 1}};
    EXPECT_EQ(manager.searches, expected);
    manager.Stop();
}

TEST(DiscoverySchedule, LostConnectionRestartsTheShortPeriods)
{
    platform::VirtualClock clock;
    RecordingManager manager;
    manager.Start();
    clock.Advance(200 * 1000);  // ticks at 30, 60, 90, 120, 180
    manager.searches.clear();
    manager.RestartSearch();
    clock.Advance(90 * 1000);
    EXPECT_EQ(manager.searches, (Schedule{{200, 3}, {230, 3}, {260, 3}, {290, 3}}));
    manager.Stop();
}

TEST(DiscoverySchedule, SearchNowSearchesAtOnceAndGoesOnAtSixtySeconds)
{
    platform::VirtualClock clock;
    RecordingManager manager;
    manager.Start();
    clock.Advance(10 * 1000);
    manager.searches.clear();
    manager.SearchNow();
    // The new period counts from second 10, so the tick due at 30 is gone and 70 and 130 follow.
    clock.Advance(130 * 1000);
    EXPECT_EQ(manager.searches, (Schedule{{10, 3}, {70, 3}, {130, 3}}));
    manager.Stop();
}

}  // namespace
