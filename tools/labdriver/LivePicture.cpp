#include "LivePicture.h"

#include "Analysis/CDlgAnalyzeVideo.h"
#include "Deadline.h"
#include "UserInput.h"

#include <chrono>

namespace labdriver {

namespace {

// The lab's stream runs at several frames a second and the page paints a snapshot each second:
// ten seconds without a new frame, a decoder or a picture is a stream that stopped. A stream
// whose frames never turn into a picture is given up after a minute.
constexpr auto kNoProgress = std::chrono::seconds(10);
constexpr unsigned kLongest = 60000;

// Counts the frames the page's media service delivers, beside the page, which takes them too.
class FrameCount final : public ServerMan::IMediaManageSink {
public:
    explicit FrameCount(ServerMan::IServerManInst* media) : media_(media)
    {
        if (media_ != nullptr)
            media_->GetMediaManage()->RegisterSink(this);
    }
    ~FrameCount()
    {
        if (media_ != nullptr)
            media_->GetMediaManage()->UnregisterSink(this);
    }
    FrameCount(const FrameCount&) = delete;
    FrameCount& operator=(const FrameCount&) = delete;

    void ResetBuffer(std::uint32_t) override {}
    void MediaData(std::uint32_t, const ServerMan::MediaFrame*) override { ++frames; }

    unsigned frames = 0;

private:
    ServerMan::IServerManInst* media_;
};

// What the page has come to; a change of any part is progress.
struct Stage {
    unsigned frames = 0;
    bool decoding = false;
    HBITMAP picture = nullptr;
    bool operator==(const Stage&) const = default;
};

}  // namespace

LivePictureWait AwaitLivePicture(CDlgAnalyzeVideo& video)
{
    const Deadline::Hold hold;
    FrameCount count(video.GetServerManInst());
    const auto from = std::chrono::steady_clock::now();
    auto progressed = from;
    Stage last;
    bool stalled = false;
    LivePictureWait wait;
    wait.painted = uidrive::WaitUntil(
        [&] {
            const Stage now{count.frames, video.GetVideoSession() != nullptr, video.GetBackground()};
            if (now.picture != nullptr)
                return true;
            const auto at = std::chrono::steady_clock::now();
            if (now != last)
                progressed = at;
            last = now;
            stalled = at - progressed > kNoProgress;
            return stalled;
        },
        kLongest) && !stalled;
    wait.ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from).count();
    wait.frames = count.frames;
    if (!wait.painted)
        wait.why = std::to_string(count.frames) + " frames came, " +
                   (stalled ? "then nothing new for " + std::to_string(kNoProgress.count()) + " s"
                            : "none painted in " + std::to_string(kLongest / 1000) + " s");
    return wait;
}

}  // namespace labdriver
