// The multi-frame fixtures fed frame by frame into a session, as a camera's frames arrive: each
// picture the window shows is compared with bare libavcodec and one swscale (SWS_BICUBIC, the
// colour details at no adjustment) of the part shown straight to the window's size, before a
// size change mid-stream and after it. A stream without reordering shows frame n before frame
// n + 2 arrives.

#include "ServerConn/FrameFixtures.h"
#include "TestWindows.h"
#include "thread_time.h"
#include "platform/gdi/bitmaps.h"
#include "platform/video/picture_convert.h"
#include "platform/ui/qt_windows.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct LiveCase {
    const char* fixture;
    bool h264;
    int width;
    int height;
    size_t reorder;  // frames the codec holds back (x264's high profile: 2)
    bool with_graph;
    RECT viewport;  // 1/10000 of the picture
};

constexpr RECT kWhole{0, 0, 10000, 10000};
constexpr LiveCase kCases[] = {
    {"live_high_1920x1080.h264", true, 1920, 1080, 2, true, kWhole},
    {"live_baseline_704x576.h264", true, 704, 576, 0, true, kWhole},
    {"live_mpeg4_1920x1080.m4v", false, 1920, 1080, 0, true, kWhole},
    {"live_mpeg4_704x576.m4v", false, 704, 576, 0, true, kWhole},
    // The session without a graph, zoomed in on the middle of the picture.
    {"live_baseline_704x576.h264", true, 704, 576, 0, false, {2500, 2500, 7500, 7500}},
};

constexpr SIZE kFirstSize{320, 180};
constexpr SIZE kSecondSize{240, 200};
constexpr size_t kResizeAfter = 4;  // pictures shown at the first size
constexpr size_t kLiveFragmentBytes = 1400;

// Every picture of the stream, in the order libavcodec gives them out.
std::vector<AVFrame*> ReferencePictures(const std::vector<std::vector<uint8_t>>& frames, bool h264)
{
    const AVCodec* codec = avcodec_find_decoder(h264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_MPEG4);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    std::vector<AVFrame*> pictures;
    const auto drain = [&] {
        AVFrame* frame = av_frame_alloc();
        while (avcodec_receive_frame(context, frame) == 0) {
            pictures.push_back(frame);
            frame = av_frame_alloc();
        }
        av_frame_free(&frame);
    };
    for (const auto& bytes : frames) {
        av_new_packet(packet, static_cast<int>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), packet->data);
        avcodec_send_packet(context, packet);
        av_packet_unref(packet);
        drain();
    }
    avcodec_send_packet(context, nullptr);
    drain();
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return pictures;
}

// The viewport's part of the picture scaled to `size` by one swscale, 32-bit pixels. The part's
// corner sits on the chroma grid, where a plane's first sample is.
QImage Expected(const AVFrame& frame, const RECT& viewport, SIZE size)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    const int left = static_cast<int>(viewport.left * frame.width / 10000) & ~((1 << format->log2_chroma_w) - 1);
    const int top = static_cast<int>(viewport.top * frame.height / 10000) & ~((1 << format->log2_chroma_h) - 1);
    const int right = static_cast<int>(viewport.right * frame.width / 10000);
    const int bottom = static_cast<int>(viewport.bottom * frame.height / 10000);
    SwsContext* scaler = sws_getContext(right - left, bottom - top, static_cast<AVPixelFormat>(frame.format), size.cx,
                                        size.cy, AV_PIX_FMT_BGR0, SWS_BICUBIC, nullptr, nullptr, nullptr);
    int* inverse = nullptr;
    int* table = nullptr;
    int source_range = 0, target_range = 0, brightness = 0, contrast = 0, saturation = 0;
    sws_getColorspaceDetails(scaler, &inverse, &source_range, &table, &target_range, &brightness, &contrast,
                             &saturation);
    sws_setColorspaceDetails(scaler, inverse, source_range, table, target_range, 0, 1 << 16, 1 << 16);
    const uint8_t* planes_in[4] = {};
    for (int plane = 0; plane < 3; ++plane) {
        const int x = plane == 0 ? left : left >> format->log2_chroma_w;
        const int y = plane == 0 ? top : top >> format->log2_chroma_h;
        planes_in[plane] = frame.data[plane] + static_cast<ptrdiff_t>(y) * frame.linesize[plane] + x;
    }
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler, planes_in, frame.linesize, 0, bottom - top, planes, strides);
    sws_freeContext(scaler);
    return image;
}

// The largest difference of a colour channel; 256 for pictures of different sizes.
int LargestDifference(const QImage& shown, const QImage& expected)
{
    if (shown.size() != expected.size())
        return 256;
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                std::abs(qBlue(p[x]) - qBlue(q[x]))});
        }
    }
    return largest;
}

bool Push(ViewerMan::IVideoSession& session, const LiveCase& c, const std::vector<uint8_t>& bytes, uint32_t number)
{
    bool taken = true;
    int index = 0;
    for (size_t offset = 0; offset < bytes.size(); offset += kLiveFragmentBytes, ++index) {
        const size_t length = std::min(kLiveFragmentBytes, bytes.size() - offset);
        taken = session.InputFrame(bytes.data() + offset, length, number, index, index == 0 ? c.width : 0,
                                   index == 0 ? c.height : 0, c.h264 ? 4 : 1) &&
                taken;
    }
    return taken;
}

TEST(LivePath, EveryPictureMatchesBareDecodingAndOneScaleToTheWindowAcrossAResize)
{
    for (const LiveCase& c : kCases) {
        SCOPED_TRACE(std::string(c.fixture) + (c.with_graph ? " graph" : " no graph"));
        const auto frames = servermsg_test::SplitFrames(servermsg_test::ReadFrameFixture(c.fixture), c.h264);
        ASSERT_EQ(frames.size(), 8u);
        std::vector<AVFrame*> pictures = ReferencePictures(frames, c.h264);
        ASSERT_EQ(pictures.size(), frames.size());

        auto parent = viewerman_test::MakeParent(640, 480);
        ViewerMan::IVideoManage* manage = ViewerMan::CreateVideoManage();
        ViewerMan::IVideoSession* session =
            c.with_graph ? manage->CreateSession(parent->m_hWnd, 0, 0, kFirstSize.cx, kFirstSize.cy)
                         : manage->CreateSessionNoDS(parent->m_hWnd, 0, 0, kFirstSize.cx, kFirstSize.cy);
        ASSERT_TRUE(session->SetViewport(c.viewport.left, c.viewport.top, c.viewport.right, c.viewport.bottom));
        SIZE size = kFirstSize;
        size_t shown = 0;
        // Waits for picture `index` at the current size; the window is looked at as painted.
        const auto shows = [&](size_t index) {
            const QImage expected = Expected(*pictures[index], c.viewport, size);
            int difference = 256;
            platform::ProcessEventsUntil(
                [&] {
                    HWND window = session->GetVideoWindow();
                    difference = window != nullptr ? LargestDifference(platform::ui::GrabWindow(window), expected) : 256;
                    return difference == 0;
                },
                10000);
            return difference;
        };
        for (size_t n = 0; n < frames.size(); ++n) {
            ASSERT_TRUE(Push(*session, c, frames[n], static_cast<uint32_t>(n + 1)));
            // Frame n - 1 reached the decoder with this frame's first fragment; its picture (or,
            // after reordering, an earlier one) shows before the next frame arrives.
            if (n < 1 + c.reorder)
                continue;
            EXPECT_EQ(shows(shown), 0) << "picture " << shown << " after frame " << n;
            ++shown;
            if (shown == kResizeAfter) {
                size = kSecondSize;
                ASSERT_TRUE(session->SetSessionRect(0, 0, size.cx, size.cy));
                // The picture on show is converted again at the new size, without a new frame.
                EXPECT_EQ(shows(shown - 1), 0) << "picture " << shown - 1 << " after the resize";
            }
        }
        EXPECT_EQ(shown, frames.size() - 1 - c.reorder);
        ViewerMan::DestroyVideoManage(manage);
        for (AVFrame*& picture : pictures)
            av_frame_free(&picture);
    }
}

// Picture after picture at one size, the converter keeps its scaler: its processor time stays
// near that of one scaler made once. A scaler made again for each picture costs its filters'
// set-up every time, several times a small picture's scaling.
TEST(LivePath, PictureAfterPictureAtOneSizeKeepsTheScaler)
{
    const auto frames = servermsg_test::SplitFrames(servermsg_test::ReadFrameFixture("live_baseline_704x576.h264"), true);
    std::vector<AVFrame*> pictures = ReferencePictures(frames, true);
    ASSERT_FALSE(pictures.empty());
    constexpr SIZE kShown{96, 54};
    constexpr int kRounds = 40;
    platform::video::PictureConverter converter;
    platform::video::PictureView view;
    view.shown = kShown;
    SwsContext* bare = sws_getContext(pictures[0]->width, pictures[0]->height,
                                      static_cast<AVPixelFormat>(pictures[0]->format), kShown.cx, kShown.cy,
                                      AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    std::vector<uint8_t> rows(static_cast<size_t>(kShown.cx) * kShown.cy * 4);
    double converted = 0;
    double scaled = 0;
    HBITMAP previous = nullptr;
    for (int round = 0; round < kRounds; ++round) {
        for (const AVFrame* picture : pictures) {
            double start = testharness::ThreadSeconds();
            HBITMAP bitmap = converter.ToBitmap(*picture, {}, view, {});
            converted += testharness::ThreadSeconds() - start;
            ASSERT_NE(bitmap, nullptr);
            if (previous != nullptr)
                DeleteObject(previous);
            previous = bitmap;
            uint8_t* planes[4] = {rows.data(), nullptr, nullptr, nullptr};
            int strides[4] = {kShown.cx * 4, 0, 0, 0};
            start = testharness::ThreadSeconds();
            sws_scale(bare, picture->data, picture->linesize, 0, picture->height, planes, strides);
            scaled += testharness::ThreadSeconds() - start;
        }
    }
    DeleteObject(previous);
    sws_freeContext(bare);
    for (AVFrame*& picture : pictures)
        av_frame_free(&picture);
    EXPECT_LT(converted, 2.5 * scaled) << converted << " s converting, " << scaled << " s scaling";
}

}  // namespace
