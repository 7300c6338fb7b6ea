// Decoding a 1080p H.264 clip through the video library's frame input, against bare
// libavcodec (send packet, receive frame) on the same packets. The clip (one key frame, then
// P frames) is encoded through libavcodec when the benchmark starts. The "x_bare" counter of
// the library run is its time divided by the bare decode's.
#include <benchmark/benchmark.h>

#include "ViewerMan/CVideoSession.h"
#include "platform/ui/CWnd.h"
#include "platform/windows/application.h"
#include "vudovideo/CVideoSession.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 60;
constexpr size_t kFragmentBytes = 8192;
constexpr uint32_t kBurstFrames = platform::video::kMaxQueuedFrames / 2;

// A moving pattern: diagonal luma bands drifting by frame, slowly changing chroma.
void Paint(AVFrame& frame, int index)
{
    for (int y = 0; y < kHeight; ++y) {
        // Rows are found through linesize, which may be larger than the width because of padding.
        uint8_t* row = frame.data[0] + static_cast<ptrdiff_t>(y) * frame.linesize[0];
        // The value wraps at 256, and each frame moves the bands 6 pixels to the left: pixel 0 of
        // frame 1 equals pixel 6 of frame 0.
        for (int x = 0; x < kWidth; ++x)
            row[x] = static_cast<uint8_t>((x + y + index * 6) & 0xFF);
    }
    for (int plane = 1; plane <= 2; ++plane) {
        for (int y = 0; y < kHeight / 2; ++y) {
            uint8_t* row = frame.data[plane] + static_cast<ptrdiff_t>(y) * frame.linesize[plane];
            // Blocks of 32 by 32 chroma samples step through eight levels, upwards from 128 to 184
            // in the first chroma plane and downwards from 128 to 72 in the second.
            for (int x = 0; x < kWidth / 2; ++x)
                row[x] = static_cast<uint8_t>(128 + ((x / 32 + y / 32 + index) % 8) * (plane == 1 ? 8 : -8));
        }
    }
}

// Encodes the painted frames and returns the packets in the order the encoder gives them. Failing
// to find or open an encoder throws, since there is nothing to measure without a clip.
std::vector<std::vector<uint8_t>> EncodeClip()
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (codec == nullptr)
        throw std::runtime_error("no H.264 encoder");
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->width = kWidth;
    context->height = kHeight;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = {1, 25};
    // A group as long as the clip, together with no B frames, leaves the later frames depending on
    // earlier ones alone, so packets can be fed in stored order.
    context->gop_size = kFrames;
    context->max_b_frames = 0;
    context->bit_rate = 6'000'000;
    av_opt_set(context->priv_data, "preset", "veryfast", 0);
    if (avcodec_open2(context, codec, nullptr) < 0)
        throw std::runtime_error("encoder does not open");
    AVFrame* frame = av_frame_alloc();
    frame->format = context->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    std::vector<std::vector<uint8_t>> packets;
    // The encoder may hold frames back, so one frame sent can yield no packet or several. The loop
    // ends when the encoder wants more input or, after the flush, has nothing left.
    const auto drain = [&] {
        while (avcodec_receive_packet(context, packet) == 0) {
            packets.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet);
        }
    };
    for (int i = 0; i < kFrames; ++i) {
        // The encoder may still hold a reference to the last picture; this gives the frame a
        // buffer of its own before it is painted over.
        av_frame_make_writable(frame);
        Paint(*frame, i);
        frame->pts = i;
        avcodec_send_frame(context, frame);
        drain();
    }
    // A null frame tells the encoder that the input has ended, so that it releases the packets it
    // still holds.
    avcodec_send_frame(context, nullptr);
    drain();
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&context);
    return packets;
}

const std::vector<std::vector<uint8_t>>& Clip()
{
    // Encoded on the first call. Both benchmarks call this before their loops, so encoding is not
    // timed.
    static const std::vector<std::vector<uint8_t>> clip = EncodeClip();
    return clip;
}

// Seconds for one pass over the clip, left by BM_BareLibavcodec for BM_InputFrame to divide by. It
// stays 0 when the bare run is filtered out.
double bare_seconds_per_pass = 0;

// Reaches the decoder through both layers, from the viewer's session to the video library's
// session inside it and on to that one's graph. The benchmark needs it for WaitIdle.
platform::video::FrameDecoder& DecoderOf(ViewerMan::IVideoSession* session)
{
    auto* outer = dynamic_cast<ViewerMan::CVideoSession*>(session);
    return dynamic_cast<vudovideo::CVideoSession&>(*outer->Inner()).GetGraph()->Decoder();
}

void BM_BareLibavcodec(benchmark::State& state)
{
    const auto& clip = Clip();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int decoded = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A new decoder for every pass, because the clip starts again at its key frame. Opening
        // and freeing it are part of the measured time.
        AVCodecContext* context = avcodec_alloc_context3(codec);
        // One thread, so the baseline does not depend on the number of cores.
        context->thread_count = 1;
        avcodec_open2(context, codec, nullptr);
        for (const auto& bytes : clip) {
            // Allocates the padding that libavcodec requires behind the data, which the clip's
            // vectors do not have. The copy is timed too.
            av_new_packet(packet, static_cast<int>(bytes.size()));
            std::copy(bytes.begin(), bytes.end(), packet->data);
            avcodec_send_packet(context, packet);
            av_packet_unref(packet);
            while (avcodec_receive_frame(context, frame) == 0) {
                ++decoded;
                av_frame_unref(frame);
            }
        }
        avcodec_free_context(&context);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The function may be called several times with growing iteration counts; the last call's
    // average is the one that remains.
    bare_seconds_per_pass = total / static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(decoded) / static_cast<double>(state.iterations());
    av_frame_free(&frame);
    av_packet_free(&packet);
}

void BM_InputFrame(benchmark::State& state)
{
    const auto& clip = Clip();
    CWnd parent;
    parent.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 640, 360, nullptr, nullptr);
    ViewerMan::IVideoManage* manage = ViewerMan::CreateVideoManage();
    // Atomic, since the hook may be called from a thread other than this one.
    std::atomic<int> decoded{0};
    platform::video::SetDecodeHook([&decoded](const uint8_t*, size_t) { ++decoded; });
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ViewerMan::IVideoSession* session = manage->CreateSession(parent.m_hWnd, 0, 0, 640, 360);
        platform::video::FrameDecoder* decoder = nullptr;
        uint32_t number = 1;
        for (const auto& bytes : clip) {
            int index = 0;
            // Cuts a packet into fragments numbered from 0, the last one shorter: 20000 bytes
            // become 8192, 8192 and 3616. Just the first fragment carries the picture size; the
            // others pass 0.
            for (size_t offset = 0; offset < bytes.size(); offset += kFragmentBytes, ++index) {
                const size_t length = std::min(kFragmentBytes, bytes.size() - offset);
                if (!session->InputFrame(bytes.data() + offset, length, number, index, index == 0 ? kWidth : 0,
                                         index == 0 ? kHeight : 0, 4)) {
                    state.SkipWithError("a fragment was refused");
                    return;
                }
            }
            ++number;
            // Frames come in bursts no longer than half the decoder's queue (a longer burst than
            // the queue holds is dropped up to the next key frame, as when a decoder stalls).
            if (decoder == nullptr)
                decoder = &DecoderOf(session);
            // The number has already moved on to the next frame, so the first wait comes after
            // kBurstFrames - 1 frames and later ones after every kBurstFrames.
            if (number % kBurstFrames == 0)
                decoder->WaitIdle(60000);
        }
        // The next frame's first fragment hands the last one to the decoder.
        session->InputFrame(clip.front().data(), 4, number, 0, kWidth, kHeight, 4);
        // The decoder must finish before the clock is read, or frames still queued would be left
        // out of the time.
        decoder->WaitIdle(60000);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        manage->DestroySession(session);
    }
    platform::video::SetDecodeHook(nullptr);
    state.counters["frames"] = static_cast<double>(decoded.load()) / static_cast<double>(state.iterations());
    const double per_pass = total / static_cast<double>(state.iterations());
    // Without a bare run there is nothing to divide by, and the counter is left out.
    if (bare_seconds_per_pass > 0)
        state.counters["x_bare"] = per_pass / bare_seconds_per_pass;
    ViewerMan::DestroyVideoManage(manage);
}

// The bare run is registered first because benchmarks run in that order and the second needs its
// result. Real time is used because decoding on other threads would not show in this thread's CPU
// time.
BENCHMARK(BM_BareLibavcodec)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_InputFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads this when the application object is created, so it has to be set before that. It
    // lets the parent window exist without a display, and the 1 replaces a value already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::Application app(argc, argv, platform::Application::Kind::Windows);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
