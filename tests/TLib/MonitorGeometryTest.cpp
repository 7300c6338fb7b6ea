/*
 * Replaces the real screens with described ones and checks the rectangles, names and flags that
 * come back. Monitor lookups start from a point, a rectangle or a handle, while a DisplayList is
 * created, read by index and destroyed. Each test sets its screens before it asks anything, and
 * the fixture takes them away afterwards because they are shared by the whole program.
 */
#include "DisplayList.h"
#include "MonitorGeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Rectangles compared and printed as their four edges.
std::array<LONG, 4> Box(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// What the lookups give when there is no such monitor or display.
const RECT kEmpty{0, 0, 0, 0};

class MonitorGeometry : public testing::Test
{
protected:
    // Runs even when an ASSERT ends a test early, so its screens cannot leak into the next one.
    ~MonitorGeometry() override { platform::SetScreensForTest(std::nullopt); }
};

TEST_F(MonitorGeometry, OneScreenAgreesEverywhere)
{
    // The first rectangle is the full screen and the second its work area, here 40 units shorter
    // at the bottom. The two flags say whether the screen is primary and whether it is attached.
    platform::SetScreensForTest(std::vector<platform::ScreenDescription>{
        {L"HDMI-1", L"Maker Model", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, true}});
    const RECT screen{0, 0, 1920, 1080};
    EXPECT_EQ(Box(GetScreenRect()), Box(screen));
    // With this flag a miss would give the empty rectangle, so the answer shows that the point was
    // really found.
    EXPECT_EQ(Box(GetMonitorRect(POINT{5, 5}, MONITOR_DEFAULTTONULL)), Box(screen));
    EXPECT_EQ(Box(GetMonitorRect(RECT{100, 100, 300, 200}, MONITOR_DEFAULTTONULL)), Box(screen));
    EXPECT_EQ(Box(GetMonitorWorkArea(POINT{5, 5}, MONITOR_DEFAULTTONEAREST)), Box((RECT{0, 0, 1920, 1040})));

    // The deleter frees the list on every way out, including the ASSERT below.
    std::unique_ptr<DisplayList, void (*)(DisplayList*)> list(CreateDisplayList(), DestroyDisplayList);
    ASSERT_EQ(GetDisplayCount(list.get()), 1);
    EXPECT_EQ(Box(GetDisplayRect(list.get(), 0)), Box(screen));
    EXPECT_TRUE(IsPrimaryDisplay(list.get(), 0));
    EXPECT_EQ(GetDisplayDeviceNameW(list.get(), 0), L"HDMI-1");
    EXPECT_EQ(GetDisplayDescriptionA(list.get(), 0), "Maker Model");
}

TEST_F(MonitorGeometry, SecondScreenLeftOfPrimary)
{
    platform::SetScreensForTest(std::vector<platform::ScreenDescription>{
        {L"DP-1", L"", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, true},
        {L"DP-2", L"", {-1280, 0, 0, 1024}, {-1280, 24, 0, 1024}, false, true},
    });
    EXPECT_EQ(Box(GetMonitorWorkArea(POINT{-10, 500}, MONITOR_DEFAULTTONULL)), Box((RECT{-1280, 24, 0, 1024})));
    // Mostly on the left screen.
    EXPECT_EQ(Box(GetMonitorRect(RECT{-600, 10, 100, 400}, MONITOR_DEFAULTTONULL)), Box((RECT{-1280, 0, 0, 1024})));
    // The screen rectangle is that of the primary monitor, not the area of both together.
    EXPECT_EQ(Box(GetScreenRect()), Box((RECT{0, 0, 1920, 1080})));

    // Outside every monitor the flags decide.
    const POINT below{-1000, 1500};
    EXPECT_EQ(Box(GetMonitorRect(below, MONITOR_DEFAULTTONULL)), Box(kEmpty));
    // The left screen ends about 476 units above the point. The primary is 420 away vertically but
    // also 1000 sideways, so the left one is nearer.
    EXPECT_EQ(Box(GetMonitorRect(below, MONITOR_DEFAULTTONEAREST)), Box((RECT{-1280, 0, 0, 1024})));
    EXPECT_EQ(Box(GetMonitorRect(below, MONITOR_DEFAULTTOPRIMARY)), Box((RECT{0, 0, 1920, 1080})));
    EXPECT_EQ(Box(GetMonitorRect(RECT{3000, 0, 3100, 100}, MONITOR_DEFAULTTONEAREST)), Box((RECT{0, 0, 1920, 1080})));
    EXPECT_EQ(Box(GetMonitorRect(static_cast<HMONITOR>(nullptr))), Box(kEmpty));
}

TEST_F(MonitorGeometry, DetachedDevicesAreLeftOutAndIndexesCloseUp)
{
    platform::SetScreensForTest(std::vector<platform::ScreenDescription>{
        {L"A", L"first", {0, 0, 800, 600}, {0, 0, 800, 600}, false, true},
        {L"B", L"off", {0, 0, 640, 480}, {0, 0, 640, 480}, false, false},
        {L"C", L"third", {800, 0, 1824, 768}, {800, 0, 1824, 768}, true, true},
    });
    std::unique_ptr<DisplayList, void (*)(DisplayList*)> list(CreateDisplayList(), DestroyDisplayList);
    // Three devices are described but B is detached, so C moves from index 2 to index 1.
    ASSERT_EQ(GetDisplayCount(list.get()), 2);
    EXPECT_EQ(GetDisplayDeviceNameA(list.get(), 1), "C");
    EXPECT_EQ(Box(GetDisplayRect(list.get(), 1)), Box((RECT{800, 0, 1824, 768})));
    // The primary need not come first, so index 0 must not be taken for it.
    EXPECT_FALSE(IsPrimaryDisplay(list.get(), 0));
    EXPECT_TRUE(IsPrimaryDisplay(list.get(), 1));
    EXPECT_EQ(GetDisplayStateFlags(list.get(), 1), DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE);

    // Index 2 is one past the end: the getters answer with empty values instead of failing.
    EXPECT_EQ(Box(GetDisplayRect(list.get(), 2)), Box(kEmpty));
    EXPECT_EQ(GetDisplayStateFlags(list.get(), 2), 0u);
    EXPECT_EQ(GetDisplayDeviceNameW(list.get(), 2), L"");
    EXPECT_EQ(GetDisplayDescriptionW(list.get(), 2), L"");
    // A null list behaves like an empty one, and destroying it is allowed.
    EXPECT_EQ(GetDisplayCount(nullptr), 0);
    EXPECT_EQ(Box(GetDisplayRect(nullptr, 0)), Box(kEmpty));
    DestroyDisplayList(nullptr);
}

}  // namespace
