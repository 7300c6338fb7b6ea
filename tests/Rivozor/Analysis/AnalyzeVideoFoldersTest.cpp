// The analysis video child's live picture with the folder the program writes into on a small
// disk of its own: with room, full to its last page, read-only. nvrsim hands out the temporary
// account, zsim streams a 1080p camera. The picture is painted in the time it takes with room
// whatever that disk is like, and the page writes nothing there while it runs.
#include "CDlgAnalyzeVideo.h"
#include "CodePages.h"
#include "PageFixture.h"
#include "SmallDisk.h"
#include "TLib/AppPaths.h"
#include "ZSimMedia.h"
#include "ZSimSample.h"
#include "ZSimServer.h"
#include "platform/files/files.h"
#include "platform/windows/event_loop.h"
#include "ui/CWnd.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

using pagetest::DiskState;
using pagetest::Language;
using pagetest::PageFixture;

constexpr uint32_t kCamera = 1000;  // nvrsim's first camera; the NVR's media service numbers it alike
constexpr uint64_t kSnapshotPeriodMs = 1000;
// The page paints a new picture each period: a few periods beyond the time with room is a
// picture that is not coming.
constexpr uint64_t kSlackMs = 3 * kSnapshotPeriodMs;
constexpr uint64_t kGiveUpMs = 10 * kSnapshotPeriodMs;
// With room, the picture shows a few seconds after the camera is chosen.
constexpr uint64_t kWithRoomLimitMs = 60 * kSnapshotPeriodMs;
constexpr auto kNoProgress = std::chrono::seconds(10);

struct FolderRow {
    const char* state;  // the pictures' state name
    DiskState disk;
    Language language;
};

// With room first: its time is the others' measure.
constexpr FolderRow kRows[] = {
    {"room", DiskState::Room, Language::English},
    {"full-folder", DiskState::Full, Language::English},
    {"full-folder", DiskState::Full, Language::Chinese},
    {"read-only-folder", DiskState::ReadOnly, Language::Chinese},
};

// Every file under the folder with its size.
std::map<std::string, uintmax_t> Listing(const std::filesystem::path& folder)
{
    std::map<std::string, uintmax_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files[entry.path().string()] = entry.is_regular_file() ? entry.file_size() : 0;
    return files;
}

AnalyzeDrawRecord PeopleRecord()
{
    AnalyzeDrawRecord record{};
    record.Words[0] = kAnalyzePeople;
    const uint32_t quad[8] = {1500, 2000, 8500, 2000, 1500, 8500, 8500, 8500};
    std::copy(std::begin(quad), std::end(quad), record.Words + 1);
    record.Words[9] = 1000, record.Words[10] = 5000, record.Words[11] = 9000, record.Words[12] = 5000;
    record.LineMask = 1;
    record.Direction = 1;
    return record;
}

class BadFilesAnalysisPage : public PageFixture {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs a mount namespace of its own (root)";
        PageFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The folder the program writes its files into; an installation always has it.
        const std::wstring config = GetAppFolderW() + L"/RivozorCfg";
        ASSERT_TRUE(MakeFolderTreeW(config));
        folder = platform::NativePath(WideToAnsi(config));
        media = zsim::SampleState(SERVERMSG_FRAMES_DIR);
        media.user = state.settings.tmpUser;
        media.password = state.settings.tmpPassword;
        ASSERT_TRUE(state.cameras.count(kCamera));
        media.cameras[0].number = kCamera;
        media.frames = {
            zsim::MakeFrame(zsim::kTypeH264, zsim::ReadFile(std::string(SERVERMSG_FRAMES_DIR) + "/high_1920x1080.h264"))};
        zsim = std::make_unique<zsim::ZSimServer>(media);
        ASSERT_NE(zsim->Start(0), 0);
        hub.NVRAbility.MediaPort = zsim->Port();
    }
    void TearDown() override
    {
        disk.Lift();
        zsim.reset();
        PageFixture::TearDown();
    }

    // Runs the page, its stream and its clock until the page paints a picture: the page's time
    // that took, or nothing when frames came for `limit_ms` of it without a picture, or nothing
    // came for a stretch of real time.
    std::optional<uint64_t> TimeToPicture(CDlgAnalyzeVideo& video, uint64_t limit_ms)
    {
        const auto painted = [&] { return video.GetBackground() != nullptr; };
        const uint64_t from = clock.Now();
        uint32_t frames = media.mediaSent;
        auto progressed = std::chrono::steady_clock::now();
        while (!platform::ProcessEventsUntil(painted, 100)) {
            const auto now = std::chrono::steady_clock::now();
            if (media.mediaSent != frames)
                frames = media.mediaSent, progressed = now;
            if (now - progressed > kNoProgress || clock.Now() - from > limit_ms)
                return std::nullopt;
            clock.Advance(100);
        }
        return clock.Now() - from;
    }

    std::filesystem::path folder;
    pagetest::SmallDisk disk;
    zsim::ZState media;
    std::unique_ptr<zsim::ZSimServer> zsim;
};

TEST_F(BadFilesAnalysisPage, PaintsItsPictureInTheTimeItTakesWithRoomAndWritesNothingThere)
{
    std::optional<uint64_t> with_room;
    for (const FolderRow& row : kRows) {
        const std::string label = std::string(row.state) + "-" + pagetest::LanguageSuffix(row.language);
        SCOPED_TRACE(label);
        UseLanguage(row.language);
        disk.Lay(folder, row.disk);
        ASSERT_FALSE(HasFatalFailure());
        const std::map<std::string, uintmax_t> before = Listing(folder);

        CWnd host;
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 880, 440, nullptr, nullptr));
        CDlgAnalyzeVideo video(&host);
        ASSERT_TRUE(video.Create(CDlgAnalyzeVideo::IDD, &host));
        video.ShowWindow(SW_SHOW);
        video.SetDrawRecord(PeopleRecord(), true);
        video.SetShowFlags(1 | 2 | 4, 0);
        video.SetCamera(kCamera, true);
        const std::optional<uint64_t> took = TimeToPicture(video, with_room ? *with_room + kGiveUpMs : kWithRoomLimitMs);
        EXPECT_TRUE(took.has_value()) << media.mediaSent << " frames sent, no picture painted";
        if (took) {
            RecordProperty(label + "-ms", static_cast<int>(*took));
            if (!with_room)
                with_room = took;
            EXPECT_LE(*took, *with_room + kSlackMs) << "with room it took " << *with_room << " ms";
            // Pictures go on being painted, a newer one each period.
            const HBITMAP first = video.GetBackground();
            EXPECT_TRUE(Settle([&] { return video.GetBackground() != first; }, 100)) << "no newer picture";
            if (row.disk == DiskState::Full) {
                zsim->Push(118, {0, 0, 0, 12, 0, 0, 0, 5});
                EXPECT_TRUE(Settle([&] { return video.HasResult(); }));
                Drain();
                EXPECT_FALSE(Shoot(video, CDlgAnalyzeVideo::IDD, row.state).empty());
            }
        }
        EXPECT_EQ(Listing(folder), before) << "the page wrote into the folder";

        video.SetCamera(0, false);
        video.DestroyWindow();
        host.DestroyWindow();
        Drain();
        disk.Lift();
        EXPECT_TRUE(Settle([&] { return zsim->StreamingCount() == 0; }));
    }
}

}  // namespace
