/*
 * Plays small generated GIFs in real windows and reads back screen pixels to tell which frame is
 * up. The first half drives ImageEx under a virtual clock, so frame changes can be checked to the
 * millisecond. The second half opens CWndWaiting, whose Show blocks in a modal loop, so its checks
 * sit in timers that are scheduled before Show and must end by calling Hide, or Show would not
 * return.
 */
#include "CWndWaiting.h"
#include "ImageEx.h"
#include "PopupFixture.h"

#include "GifFixture.h"
#include "TempFolder.h"
#include "WindowShot.h"

#include "platform/files/files.h"
#include "platform/time/clock.h"
#include "ui/CWnd.h"
#include "ui/qt_windows.h"

#include <QColor>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

// COLORREF keeps red in the low byte, so 0x0000FF is red and 0xFF0000 is blue. The eight values
// all differ, so one sampled pixel identifies the frame.
const std::vector<COLORREF> kEight{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                   0xFF00FF, 0xFFFF00, 0x000080, 0x008000};
constexpr int kSide = 40;
constexpr int kAt = 20;  // where the animation plays in the host

// Images are locals of the test bodies, so they are destroyed before TearDown destroys the host
// window, except where a test reverses that order on purpose.
class Animation : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes gtest skip the test body. The 120 x 100 client area holds the
        // whole picture, which covers 20 to 60 both ways.
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 100, nullptr, nullptr));
    }
    void TearDown() override { host.DestroyWindow(); }

    // Writes one flat frame per colour and returns the path in wide form. Delays are in GIF units
    // of 10 ms, so a 10 means 100 ms.
    std::wstring Gif(const std::string& name, const std::vector<COLORREF>& colours, const std::vector<int>& delays)
    {
        gif_fixture::WriteFile(folder.path(name).string(), gif_fixture::MakeGif(kSide, kSide, colours, delays));
        return folder.wide(name);
    }
    // The colour at the middle of the animation.
    COLORREF Shown()
    {
        // A new shot is taken on each call, because an old one would not follow the clock. The
        // sampled point is 20 + 40 / 2 = 40 on both axes.
        const WindowShot shot(host.GetSafeHwnd());
        return shot.At(kAt + kSide / 2, kAt + kSide / 2);
    }

    platform::VirtualClock clock;
    vudo::test::TempFolder folder;
    CWnd host;
};

} // namespace

TEST_F(Animation, FramesFollowEachOtherAtTheirDelaysAndLoop)
{
    ImageEx image(Gif("eight.gif", kEight, std::vector<int>(8, 10)).c_str(), FALSE);
    ASSERT_TRUE(image.IsLoaded());
    EXPECT_EQ(image.GetFrameCount(), 8u);
    EXPECT_EQ(image.GetSize().cx, kSide);
    ASSERT_TRUE(image.InitAnimation(host.GetSafeHwnd(), kAt, kAt));
    EXPECT_EQ(Shown(), kEight[0]);
    // Ten steps over eight frames cross the loop point: step 8 goes from frame 7 to frame 0, and
    // steps 9 and 10 show frames 1 and 2 of the second round.
    for (int step = 1; step <= 10; ++step) {
        // Stops 1 ms short of the 100 ms delay to show that the frame does not change early; the
        // next 1 ms completes it.
        clock.Advance(99);
        EXPECT_EQ(Shown(), kEight[static_cast<std::size_t>((step - 1) % 8)]) << step;
        clock.Advance(1);
        EXPECT_EQ(Shown(), kEight[static_cast<std::size_t>(step % 8)]) << step;  // frame 0 follows frame 7
    }
}

TEST_F(Animation, PauseHoldsTheFrameAndDeletingStopsIt)
{
    auto image = std::make_unique<ImageEx>(Gif("eight.gif", kEight, std::vector<int>(8, 10)).c_str(), FALSE);
    ASSERT_TRUE(image->InitAnimation(host.GetSafeHwnd(), kAt, kAt));
    // Two delays of 100 ms lead from frame 0 to frame 2.
    clock.Advance(200);
    EXPECT_EQ(Shown(), kEight[2]);
    image->SetPause(TRUE);
    // Ten frames' worth of time passes, and none of it may be made up after the pause.
    clock.Advance(1000);
    EXPECT_EQ(Shown(), kEight[2]);
    image->SetPause(FALSE);
    // Resuming moves on by one frame at once, without any clock time; the frame after that needs
    // its full 100 ms again.
    EXPECT_EQ(Shown(), kEight[3]);
    clock.Advance(100);
    EXPECT_EQ(Shown(), kEight[4]);

    image->SetPause(TRUE);
    image.reset();
    // Deleting the image also takes its last frame off the window, so the middle pixel must match
    // none of the eight colours.
    const COLORREF after = Shown();
    for (const COLORREF colour : kEight)
        EXPECT_NE(after, colour);
    clock.Advance(1000);  // nothing is left to tick
    EXPECT_EQ(Shown(), after);
}

TEST_F(Animation, AWindowThatGoesFirstTakesTheAnimationWithIt)
{
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 80, 80, nullptr, nullptr));
    ImageEx image(Gif("eight.gif", kEight, std::vector<int>(8, 10)).c_str(), FALSE);
    ASSERT_TRUE(image.InitAnimation(other.GetSafeHwnd(), 0, 0));
    // The window goes while the image object lives on, so playing has to end from the window's
    // side, not in the image's destructor.
    other.DestroyWindow();
    EXPECT_FALSE(image.IsPlaying());
    clock.Advance(500);
    // 500 ms would have reached frame 5 had the timer survived the window.
    EXPECT_EQ(image.GetFrameIndex(), 0u);
}

TEST_F(Animation, StillPicturesAndMissingFilesPlayNothing)
{
    // A one-frame GIF loads normally, but InitAnimation refuses it because there is no next frame
    // to play.
    ImageEx still(Gif("still.gif", {0x0000FF}, {10}).c_str(), FALSE);
    EXPECT_TRUE(still.IsLoaded());
    EXPECT_FALSE(still.InitAnimation(host.GetSafeHwnd(), kAt, kAt));
    EXPECT_FALSE(still.IsPlaying());
    ImageEx missing(folder.wide("none.gif").c_str(), FALSE);
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_FALSE(missing.InitAnimation(host.GetSafeHwnd(), kAt, kAt));
    EXPECT_EQ(missing.GetSize().cx, 0);
    ImageEx resource(L"GIF", L"WAIT");
    EXPECT_FALSE(resource.IsLoaded());
    // Red is the still picture's colour, so this shows that the refused InitAnimation painted
    // nothing either.
    EXPECT_NE(Shown(), 0x0000FFu);
}

TEST_F(Animation, FramesWithoutAnOwnDelayShowFor100ms)
{
    // The delays written to the file in 10 ms units, beside the time in ms each frame must stay
    // up.
    struct Case {
        std::vector<int> delays;
        std::vector<unsigned> shown_ms;
    };
    // With no delays given, each frame gets 100 ms. In the second case 30 gives 300 ms, 0 falls
    // back to 100 ms, and 5 is kept as 50 ms, so short delays are not raised.
    const Case cases[] = {
        {{}, {100, 100, 100}},
        {{30, 0, 5}, {300, 100, 50}},
    };
    const std::vector<COLORREF> three{0x0000FF, 0x00FF00, 0xFF0000};
    for (const Case& c : cases) {
        // The image is local to the loop, so the first case's animation is gone before the second
        // plays in the same place.
        ImageEx image(Gif("three.gif", three, c.delays).c_str(), FALSE);
        ASSERT_TRUE(image.InitAnimation(host.GetSafeHwnd(), kAt, kAt));
        for (std::size_t frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(Shown(), three[frame]);
            clock.Advance(c.shown_ms[frame] - 1);
            EXPECT_EQ(Shown(), three[frame]) << frame;
            clock.Advance(1);
        }
        EXPECT_EQ(Shown(), three[0]);
    }
}

namespace {

// A program folder whose wait picture is one of the test's.
class WaitingWindow : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.path("RivozorSkin"));
        platform::SetProgramFolder(folder.path().string());
    }
    // Keeps later tests from looking for their pictures in this test's folder.
    void TearDown() override { platform::SetProgramFolder(""); }
    void WritePicture()
    {
        // Red, then green, 100 ms each; the window test below relies on that order.
        gif_fixture::WriteFile(folder.path("RivozorSkin/wait.gif").string(),
                               gif_fixture::MakeGif(kSide, kSide, {0x0000FF, 0x00FF00}, {10, 10}));
    }

    vudo::test::TempFolder folder;
};

} // namespace

TEST_F(WaitingWindow, WithoutItsPictureShowReturnsAtOnce)
{
    // No timer is set to call Hide, so a Show that entered its modal loop would hang here.
    // Returning at all is part of the check.
    CWndWaiting::Instance().Show(RECT{10, 10, 210, 130});
    EXPECT_FALSE(::IsWindow(CWndWaiting::Instance().GetSafeHwnd()));
    CWndWaiting::Instance().Hide();
}

TEST_F(WaitingWindow, PlaysCentredUntilHiddenWithWhiteSeeThrough)
{
    WritePicture();
    CWndWaiting& waiting = CWndWaiting::Instance();
    // Set inside the timer and checked after Show. Without it, a Show that returned early would
    // skip the checks below and still pass.
    bool ran = false;
    int polls = 0;
    // Declared outside the timer's lambda so that it outlives that call and can schedule itself
    // again by name.
    std::function<void()> poll;
    platform::ScheduleTimerAfter(0, [&] {
        ran = true;
        ASSERT_TRUE(::IsWindow(waiting.GetSafeHwnd()));
        EXPECT_TRUE(waiting.IsWindowVisible());
        ASSERT_NE(waiting.GetAnimation(), nullptr);
        EXPECT_TRUE(waiting.GetAnimation()->IsPlaying());
        RECT placed{};
        waiting.GetWindowRect(&placed);
        EXPECT_EQ(placed.left, 10);
        EXPECT_EQ(placed.right, 210);
        // The background is see-through, the picture in the middle is not.
        const QImage grabbed = platform::ui::GrabWindow(waiting.GetSafeHwnd());
        // The window is 200 x 120, so the 40 x 40 picture covers x 80 to 120 and y 40 to 80: (5,
        // 5) is background and (100, 60) is the picture's middle.
        EXPECT_EQ(grabbed.pixelColor(5, 5).alpha(), 0);
        EXPECT_EQ(grabbed.pixelColor(100, 60).alpha(), 255);
        EXPECT_EQ(grabbed.pixelColor(100, 60).red(), 255);  // the first frame is red
        // The modal loop keeps the frames coming: the second (green) frame shows within 2 s.
        poll = [&] {
            ASSERT_NE(waiting.GetAnimation(), nullptr);
            // This test runs in real time, so it polls: 100 tries 20 ms apart make the 2 s limit.
            // When the tries run out, control falls through to the failing EXPECT and on to Hide,
            // so Show still returns.
            if (waiting.GetAnimation()->GetFrameIndex() != 1 && ++polls < 100) {
                platform::ScheduleTimerAfter(20, poll);
                return;
            }
            EXPECT_EQ(waiting.GetAnimation()->GetFrameIndex(), 1u);
            EXPECT_EQ(platform::ui::GrabWindow(waiting.GetSafeHwnd()).pixelColor(100, 60).green(), 255);
            waiting.Hide();
            // The second call finds the window already hidden and must do no harm.
            waiting.Hide();
            EXPECT_EQ(waiting.GetAnimation(), nullptr);
        };
        platform::ScheduleTimerAfter(20, poll);
    });
    waiting.Show(RECT{10, 10, 210, 130});
    EXPECT_TRUE(ran);
    EXPECT_FALSE(::IsWindow(waiting.GetSafeHwnd()));
    waiting.Hide();
}

TEST(WaitingWindowShot, TheShippedPictureInBothLanguages)
{
    for (const int language : {popup_test::kEnglish, popup_test::kChinese}) {
        popup_test::ProgramFolder program(language);
        CWndWaiting& waiting = CWndWaiting::Instance();
        platform::ScheduleTimerAfter(0, [&] {
            ASSERT_NE(waiting.GetAnimation(), nullptr);
            EXPECT_EQ(waiting.GetAnimation()->GetFrameCount(), 8u);
            // The picture has to be taken before Hide, which ends the window.
            program.Photograph(waiting.GetSafeHwnd(), CWndWaiting::IDD, "open");
            waiting.Hide();
        });
        waiting.Show(RECT{50, 50, 250, 170});
    }
}
