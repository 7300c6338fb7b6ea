#include "DisplayList.h"
#include "MonitorGeometry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

const RECT kEmpty{0, 0, 0, 0};

class MonitorGeometry : public testing::Test
{
protected:
    ~MonitorGeometry() override { platform::SetScreensForTest(std::nullopt); }
};

TEST_F(MonitorGeometry, OneScreenAgreesEverywhere)
{
    platform::SetScreensForTest(std::vector<platform::ScreenDescription>{
        {L"HDMI-1", L"Maker Model", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, true}});
    const RECT screen{0, 0, 1920, 1080};
    EXPECT_EQ(GetScreenRect(), screen);
    EXPECT_EQ(GetMonitorRect(POINT{5, 5}, MONITOR_DEFAULTTONULL), screen);
    EXPECT_EQ(GetMonitorRect(RECT{100, 100, 300, 200}, MONITOR_DEFAULTTONULL), screen);
    EXPECT_EQ(GetMonitorWorkArea(POINT{5, 5}, MONITOR_DEFAULTTONEAREST), (RECT{0, 0, 1920, 1040}));

    std::unique_ptr<DisplayList, void (*)(DisplayList*)> list(CreateDisplayList(), DestroyDisplayList);
    ASSERT_EQ(GetDisplayCount(list.get()), 1);
    EXPECT_EQ(GetDisplayRect(list.get(), 0), screen);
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
    EXPECT_EQ(GetMonitorWorkArea(POINT{-10, 500}, MONITOR_DEFAULTTONULL), (RECT{-1280, 24, 0, 1024}));
    // Mostly on the left screen.
    EXPECT_EQ(GetMonitorRect(RECT{-600, 10, 100, 400}, MONITOR_DEFAULTTONULL), (RECT{-1280, 0, 0, 1024}));
    EXPECT_EQ(GetScreenRect(), (RECT{0, 0, 1920, 1080}));

    // Outside every monitor the flags decide.
    const POINT below{-1000, 1500};
    EXPECT_EQ(GetMonitorRect(below, MONITOR_DEFAULTTONULL), kEmpty);
    EXPECT_EQ(GetMonitorRect(below, MONITOR_DEFAULTTONEAREST), (RECT{-1280, 0, 0, 1024}));
    EXPECT_EQ(GetMonitorRect(below, MONITOR_DEFAULTTOPRIMARY), (RECT{0, 0, 1920, 1080}));
    EXPECT_EQ(GetMonitorRect(RECT{3000, 0, 3100, 100}, MONITOR_DEFAULTTONEAREST), (RECT{0, 0, 1920, 1080}));
    EXPECT_EQ(GetMonitorRect(static_cast<HMONITOR>(nullptr)), kEmpty);
}

TEST_F(MonitorGeometry, DetachedDevicesAreLeftOutAndIndexesCloseUp)
{
    platform::SetScreensForTest(std::vector<platform::ScreenDescription>{
        {L"A", L"first", {0, 0, 800, 600}, {0, 0, 800, 600}, false, true},
        {L"B", L"off", {0, 0, 640, 480}, {0, 0, 640, 480}, false, false},
        {L"C", L"third", {800, 0, 1824, 768}, {800, 0, 1824, 768}, true, true},
    });
    std::unique_ptr<DisplayList, void (*)(DisplayList*)> list(CreateDisplayList(), DestroyDisplayList);
    ASSERT_EQ(GetDisplayCount(list.get()), 2);
    EXPECT_EQ(GetDisplayDeviceNameA(list.get(), 1), "C");
    EXPECT_EQ(GetDisplayRect(list.get(), 1), (RECT{800, 0, 1824, 768}));
    EXPECT_FALSE(IsPrimaryDisplay(list.get(), 0));
    EXPECT_TRUE(IsPrimaryDisplay(list.get(), 1));
    EXPECT_EQ(GetDisplayStateFlags(list.get(), 1), DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE);

    EXPECT_EQ(GetDisplayRect(list.get(), 2), kEmpty);
    EXPECT_EQ(GetDisplayStateFlags(list.get(), 2), 0u);
    EXPECT_EQ(GetDisplayDeviceNameW(list.get(), 2), L"");
    EXPECT_EQ(GetDisplayDescriptionW(list.get(), 2), L"");
    EXPECT_EQ(GetDisplayCount(nullptr), 0);
    EXPECT_EQ(GetDisplayRect(nullptr, 0), kEmpty);
    DestroyDisplayList(nullptr);
}

}  // namespace
