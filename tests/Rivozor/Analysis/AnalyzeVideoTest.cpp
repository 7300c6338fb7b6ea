// The analysis video child along the live path: nvrsim hands out the temporary account over TCP,
// the child's own server-manager instance logs in with it to zsim at the NVR's address and
// media port, opens the camera, and zsim's stream of fixture frames becomes the background.
// Drawing over it by mouse, the freeze while drawing, and the counts of message 118.
#include "CDlgAnalyzeVideo.h"
#include "LangText.h"
#include "PageFixture.h"
#include "ZSimMedia.h"
#include "ZSimSample.h"
#include "ZSimServer.h"
#include "gdi/bitmaps.h"
#include "textkeys/LangKeys.h"
#include "ui/CWnd.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

using pagetest::Language;
using pagetest::PageFixture;

constexpr uint32_t kCamera = 1000;  // nvrsim's first camera; the NVR's media service numbers it alike

class AnalyzeVideo : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        if (HasFatalFailure())
            return;
        media = zsim::SampleState(SERVERMSG_FRAMES_DIR);
        media.user = state.settings.tmpUser;
        media.password = state.settings.tmpPassword;
        ASSERT_TRUE(state.cameras.count(kCamera));
        media.cameras[0].number = kCamera;
        media.frames = {zsim::MakeFrame(zsim::kTypeH264, zsim::ReadFile(std::string(SERVERMSG_FRAMES_DIR) + "/" + fixture))};
        zsim = std::make_unique<zsim::ZSimServer>(media);
        ASSERT_NE(zsim->Start(0), 0);
        // The NVR reports its media service's port in its system information.
        hub.NVRAbility.MediaPort = zsim->Port();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 880, 440, nullptr, nullptr));
        child = std::make_unique<CDlgAnalyzeVideo>(&frame);
        ASSERT_TRUE(child->Create(CDlgAnalyzeVideo::IDD, &frame));
        child->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (child && IsValidWindow(child.get()))
            child->DestroyWindow();
        child.reset();
        if (IsValidWindow(&frame))
            frame.DestroyWindow();
        zsim.reset();
        PageFixture::TearDown();
    }

    size_t Sent(uint16_t command) const { return static_cast<size_t>(std::count(nvr.requests.begin(), nvr.requests.end(), command)); }
    size_t ZRecords(uint8_t command, bool onMedia) const
    {
        return static_cast<size_t>(std::count_if(media.records.begin(), media.records.end(), [&](const zsim::ZRecord& r) {
            return r.command == command && r.media == onMedia;
        }));
    }
    // Runs until the child paints a snapshot of the stream as its background.
    bool WaitForPicture() { return Settle([&] { return child->GetBackground() != nullptr; }, 100); }
    SIZE BitmapSize(HBITMAP bitmap) const
    {
        BITMAP info{};
        if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0)
            return {0, 0};
        return {info.bmWidth, info.bmHeight};
    }
    void Click(int x, int y) { child->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }

    std::string fixture = "main_640x480.h264";
    zsim::ZState media;
    std::unique_ptr<zsim::ZSimServer> zsim;
    CWnd frame;
    std::unique_ptr<CDlgAnalyzeVideo> child;
};

AnalyzeDrawRecord PeopleRecord()
{
    AnalyzeDrawRecord record{};
    record.Words[0] = kAnalyzePeople;
    return record;
}

TEST_F(AnalyzeVideo, TheCamerasLiveStreamReachesTheWindowThroughTheChildsOwnLogIn)
{
    child->SetCamera(kCamera, true);
    ASSERT_TRUE(WaitForPicture());
    // Asked once for the account of that camera, logged in with it to the media service.
    EXPECT_EQ(Sent(139), 1u);
    EXPECT_EQ(nvr.lastPayloads[139], (std::vector<uint8_t>{0, 0, kCamera >> 8, kCamera & 0xFF}));
    ServerMan::IServerManInst* inst = child->GetServerManInst();
    ASSERT_NE(inst, nullptr);
    ASSERT_EQ(inst->GetServerManage()->GetServerCount(), 1u);
    EXPECT_GT(zsim->StreamingCount(), 0u);
    // The background is the stream's picture at the stream's size, stretched over the window.
    EXPECT_EQ(BitmapSize(child->GetBackground()).cx, 640);
    EXPECT_EQ(BitmapSize(child->GetBackground()).cy, 480);
    ASSERT_NE(child->GetVideoSession(), nullptr);
    EXPECT_FALSE(child->GetVideoSession()->IsVideoShown());

    // Another camera stops the video and logs out; the picture goes with it.
    child->SetCamera(0, false);
    EXPECT_EQ(child->GetVideoSession(), nullptr);
    EXPECT_EQ(child->GetBackground(), nullptr);
    EXPECT_EQ(inst->GetServerManage()->GetServerCount(), 0u);
    EXPECT_TRUE(Settle([&] { return zsim->StreamingCount() == 0; }));
}

TEST_F(AnalyzeVideo, FramesOfAKindWithoutACodecStartNoVideo)
{
    // Type 224 is sorted as video kind 8, which has no codec number.
    media.frames = {zsim::MakeFrame(224, zsim::ReadFile(std::string(SERVERMSG_FRAMES_DIR) + "/" + fixture))};
    child->SetCamera(kCamera, true);
    ASSERT_TRUE(Settle([&] { return media.mediaSent > 5; }, 100));
    Drain();
    EXPECT_EQ(child->GetVideoSession(), nullptr);
    EXPECT_EQ(child->GetBackground(), nullptr);
}

TEST_F(AnalyzeVideo, OneAccountRequestPerSelectionAndOnlyAnAccountForTheCameraShownLogsIn)
{
    child->SetCamera(kCamera, true);
    child->SetCamera(kCamera, true);
    Drain();
    EXPECT_EQ(Sent(139), 1u);
    // Switching analysis off keeps the video; on again asks anew.
    child->SetCamera(kCamera, false);
    Drain();
    EXPECT_EQ(Sent(139), 1u);
    child->SetCamera(kCamera, true);
    Drain();
    EXPECT_EQ(Sent(139), 2u);

    // The NVR refuses an account for a camera it does not have: nothing is logged in to.
    child->SetCamera(99, true);
    Drain();
    EXPECT_EQ(Sent(139), 3u);
    Advance(2000);
    EXPECT_EQ(child->GetServerManInst()->GetServerManage()->GetServerCount(), 0u);
    // An account answered for a camera chosen before is not used for the one chosen since.
    child->SetCamera(kCamera, true);
    child->SetCamera(99, true);
    Drain();
    EXPECT_EQ(Sent(139), 5u);
    Advance(2000);
    EXPECT_EQ(child->GetServerManInst()->GetServerManage()->GetServerCount(), 0u);
    // A camera without analysis asks nothing.
    child->SetCamera(kCamera + 1, false);
    Drain();
    EXPECT_EQ(Sent(139), 5u);
}

TEST_F(AnalyzeVideo, ClicksInAHundredPixelWindowStoreTheQuadrilateralCornersInDrawingOrder)
{
    child->MoveWindow(0, 0, 100, 100, TRUE);
    child->SetDrawRecord(PeopleRecord(), true);
    child->SetShowFlags(1, 1);
    // A right click drops the quadrilateral begun; the next click begins anew.
    Click(50, 50);
    child->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(60, 60));
    for (POINT p : {POINT{10, 10}, POINT{90, 10}, POINT{90, 90}, POINT{10, 90}})
        Click(p.x, p.y);
    const AnalyzeDrawRecord stored = child->GetDrawRecord();
    const uint32_t expected[8] = {1000, 1000, 9000, 1000, 1000, 9000, 9000, 9000};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(stored.Words[1 + i], expected[i]) << "word " << 1 + i;
    // A drawing whose mouse capture was lost elsewhere is ended by the clean-up timer.
    Click(50, 50);
    ::ReleaseCapture();
    Advance(800);
    for (POINT p : {POINT{20, 20}, POINT{80, 20}, POINT{80, 80}, POINT{20, 80}})
        Click(p.x, p.y);
    EXPECT_EQ(child->GetDrawRecord().Words[1], 2000u);
    EXPECT_EQ(child->GetDrawRecord().Words[2], 2000u);
    // Undo brings back the quadrilateral as loaded.
    child->UndoElement();
    EXPECT_EQ(child->GetDrawRecord().Words[1], 0u);
}

TEST_F(AnalyzeVideo, DrawingFreezesThePictureAndItsLastSnapshotStaysUntilANewerOne)
{
    child->SetDrawRecord(PeopleRecord(), true);
    child->SetCamera(kCamera, true);
    ASSERT_TRUE(WaitForPicture());
    child->SetShowFlags(1, 1);
    HBITMAP still = child->GetBackground();
    const uint32_t decodedBefore = media.mediaSent;
    Advance(3000);
    EXPECT_GT(media.mediaSent, decodedBefore) << "the stream kept coming";
    EXPECT_EQ(child->GetBackground(), still) << "no snapshot while drawing";

    // Drawing off: the last snapshot becomes the frozen background, then a newer one replaces it.
    child->SetShowFlags(1, 0);
    EXPECT_EQ(child->GetBackground(), still);
    EXPECT_TRUE(Settle([&] { return child->GetBackground() != nullptr && child->GetBackground() != still; }, 100));
}

TEST_F(AnalyzeVideo, CountsOfTheMediaServiceAreKeptAndEqualCountsChangeNothing)
{
    child->SetDrawRecord(PeopleRecord(), true);
    child->SetCamera(kCamera, true);
    ASSERT_TRUE(Settle([&] { return zsim->StreamingCount() > 0; }, 100));
    // The message carries the out count, then the in count.
    zsim->Push(118, {0, 0, 0, 7, 0, 0, 0, 9});
    ASSERT_TRUE(Settle([&] { return child->HasResult(); }));
    EXPECT_EQ(child->GetOutCount(), 7u);
    EXPECT_EQ(child->GetInCount(), 9u);
    zsim->Push(118, {0, 0, 0, 7, 0, 0, 0, 10});
    EXPECT_TRUE(Settle([&] { return child->GetInCount() == 10u; }));
    EXPECT_EQ(child->GetOutCount(), 7u);
}

// The child with a decoded 1080p frame and the people kind's elements drawn over it.
TEST_F(AnalyzeVideo, Photographs)
{
    child.reset();
    frame.DestroyWindow();
    zsim.reset();
    media.frames = {zsim::MakeFrame(zsim::kTypeH264, zsim::ReadFile(std::string(SERVERMSG_FRAMES_DIR) + "/high_1920x1080.h264"))};
    zsim = std::make_unique<zsim::ZSimServer>(media);
    ASSERT_NE(zsim->Start(0), 0);
    hub.NVRAbility.MediaPort = zsim->Port();
    for (Language language : pagetest::kBothLanguages) {
        UseLanguage(language);
        CWnd host;
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 880, 440, nullptr, nullptr));
        CDlgAnalyzeVideo video(&host);
        ASSERT_TRUE(video.Create(CDlgAnalyzeVideo::IDD, &host));
        video.ShowWindow(SW_SHOW);
        Drain();
        EXPECT_FALSE(Shoot(video, CDlgAnalyzeVideo::IDD, "waiting").empty());
        AnalyzeDrawRecord record = PeopleRecord();
        const uint32_t quad[8] = {1500, 2000, 8500, 2000, 1500, 8500, 8500, 8500};
        std::copy(std::begin(quad), std::end(quad), record.Words + 1);
        record.Words[9] = 1000, record.Words[10] = 5000, record.Words[11] = 9000, record.Words[12] = 5000;
        record.LineMask = 1;
        record.Direction = 1;
        record.Words[34] = 4000, record.Words[35] = 4000, record.Words[36] = 6000, record.Words[37] = 6000;
        video.SetDrawRecord(record, true);
        video.SetShowFlags(1 | 2 | 4 | 8, 0);
        video.SetCamera(kCamera, true);
        ASSERT_TRUE(Settle([&] { return video.GetBackground() != nullptr; }, 100));
        zsim->Push(118, {0, 0, 0, 12, 0, 0, 0, 5});
        ASSERT_TRUE(Settle([&] { return video.HasResult(); }));
        Drain();
        EXPECT_FALSE(Shoot(video, CDlgAnalyzeVideo::IDD, "people").empty());
        video.DestroyWindow();
        host.DestroyWindow();
        Drain();
    }
}

}  // namespace
