// Cost of receiving segmented 1080p frames on a media-server session: each packet through the
// session's media receive, the segment store, the frame-list decoding, the frame
// classification and OnMediaData, against a plain memcpy of the same bytes. The "x_memcpy"
// counter is the time per pass divided by the memcpy time. Acknowledgements go to a
// connection that never connected, so they cost their encoding only.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BareSession.h"
#include "IMSCommand.h"
#include "IMSMedia.h"
#include "platform/net/Network.h"
#include "platform/windows/application.h"

namespace {

constexpr uint32_t kCamera = 7;
constexpr size_t kFrameBytes = 256 * 1024;  // a 1080p key frame
// A frame list comes to 262172 bytes: 262144 of payload, 20 of frame header and 8 of list entry.
// It is therefore cut into 188 segments, 187 full ones and a last one of 372 bytes.
constexpr size_t kSegmentPayload = 1400;
constexpr int kFramesPerPass = 16;

// The benchmark compares frames with the number of lists it sent, so a session that loses data
// cannot pass for a fast one. The other callbacks have empty bodies, and GetMediaState gives the
// same fixed answer for any camera.
struct CountingSink : IMSMediaSink {
    size_t frames = 0;
    size_t bytes = 0;
    void OnMediaConnect(int32_t, uint32_t, int32_t) override {}
    void OnMediaClose(int32_t, uint32_t, int32_t) override {}
    void OnResetBuffer(int32_t, uint32_t, uint32_t, int32_t) override {}
    void OnMediaOpen(int32_t, uint32_t, int32_t) override {}
    void OnPlaybackOpen(int32_t, uint32_t, int32_t) override {}
    void OnReply99(int32_t, uint32_t, int32_t) override {}
    void OnMediaClosed(int32_t, uint32_t, int32_t) override {}
    void OnReply55(int32_t, uint32_t, int32_t) override {}
    void OnReply57(int32_t, uint32_t, int32_t) override {}
    void OnReply67(int32_t, uint32_t, int32_t) override {}
    void OnPlaybackFinish(int32_t, uint32_t) override {}
    void OnReply59(int32_t, uint32_t, int32_t) override {}
    void OnReply111(int32_t, uint32_t, int32_t) override {}
    void OnReply61(int32_t, uint32_t, int32_t) override {}
    void OnReply63(int32_t, uint32_t, int32_t) override {}
    void OnReply109(int32_t, uint32_t, int32_t) override {}
    uint32_t GetMediaState(int32_t, uint32_t) override { return 4; }
    void OnMediaData(int32_t, uint32_t, const MSMediaFrameRecord* frame) override
    {
        ++frames;
        bytes += frame->payloadLength;
    }
};

// Appends the most significant byte first, so 1000 goes out as 0, 0, 3, 232.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// One frame list of one H.264 frame of kFrameBytes, its stream header from the 1080p fixture.
std::vector<uint8_t> FrameList()
{
    std::ifstream in(std::string(SERVERMSG_FRAMES_DIR) + "/high_1920x1080.h264", std::ios::binary);
    std::vector<uint8_t> payload = {10, 0, 0, 0, 0, 1, 0, 0, 0, 2};
    payload.insert(payload.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Cuts or pads the payload to exactly kFrameBytes, so the list length, and with it the segment
    // count, does not depend on the size of the fixture.
    payload.resize(kFrameBytes, 0x5A);
    std::vector<uint8_t> frame;
    Put32(frame, 1);
    Put32(frame, 1000);
    Put32(frame, 0);
    frame.insert(frame.end(), {96, 0, 0, 0});
    Put32(frame, kCamera);
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The entry length counts the 8 bytes of the entry itself, and its bytes go out in the order
    // middle, low, high. Here it is 262172, or 0x04001C, which gives 0x00, 0x1C, 0x04.
    const uint32_t entry = uint32_t(frame.size()) + 8;
    std::vector<uint8_t> list = {uint8_t(entry >> 8), uint8_t(entry), uint8_t(entry >> 16), 0, 0, 0, 0, 0};
    list.insert(list.end(), frame.begin(), frame.end());
    return list;
}

// The packets of kFramesPerPass lists, sequences from `first` on.
std::vector<std::vector<uint8_t>> Packets(const std::vector<uint8_t>& list, uint32_t first)
{
    std::vector<std::vector<uint8_t>> packets;
    const size_t total = (list.size() + kSegmentPayload - 1) / kSegmentPayload;
    uint32_t sequence = first;
    for (int f = 0; f < kFramesPerPass; ++f)
        for (size_t i = 0; i < total; ++i) {
            const size_t at = i * kSegmentPayload;
            const size_t n = std::min(kSegmentPayload, list.size() - at);
            std::vector<uint8_t> p;
            // The sequence runs on through all the lists of a pass, while the next field is the
            // number of the list. That number is the same in all segments of one list and starts
            // again at 1 in each pass.
            Put32(p, sequence++);
            Put32(p, uint32_t(f + 1));
            const size_t index = i + 1;
            // The low bytes of total and index come first; their upper bits share one later byte,
            // total in its high half and index in its low half. With 188 segments that byte is 0,
            // but a total of 300 and an index of 260 would give 44, 4 and 0x11. Twelve bits each
            // allow at most 4095 segments. The length n goes high byte first.
            p.insert(p.end(), {uint8_t(total), uint8_t(index), uint8_t(n >> 8), uint8_t(n), 0xF0,
                               uint8_t(((total >> 8) << 4) | (index >> 8)), 0, 0});
            p.insert(p.end(), list.begin() + long(at), list.begin() + long(at + n));
            packets.push_back(std::move(p));
        }
    return packets;
}

// Averages 50 rounds to steady a short measurement. Each packet is copied whole into one buffer
// with room for the 16-byte header and a full payload, and DoNotOptimize keeps the compiler from
// dropping the copies.
double MemcpySecondsPerPass(const std::vector<std::vector<uint8_t>>& packets)
{
    std::vector<uint8_t> sink(kSegmentPayload + 16);
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRounds = 50;
    for (int r = 0; r < kRounds; ++r)
        for (const auto& p : packets) {
            std::memcpy(sink.data(), p.data(), p.size());
            benchmark::DoNotOptimize(sink.data());
        }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void BM_SegmentedFrames(benchmark::State& state)
{
    CountingSink sink;
    MSConnectionContext context;
    context.id = 1;
    context.mediaSink = &sink;
    auto* session = new BareSession(context);
    INetConnection* media = CreateTcpCon(session);
    session->AddMediaConnection(kCamera, 1, media, 0, 0, 1);
    // Frames over 64 KiB need the three-byte entry lengths of protocol version 4, which the
    // session learns from its log-in result.
    INetConnection* command = CreateTcpCon(session);
    session->SetCommandConnection(command);
    const uint8_t loginResult[] = {0xB0, 4, 0, 1, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 17};
    session->OnReceive(loginResult, int(sizeof loginResult), command);
    const std::vector<uint8_t> list = FrameList();
    uint32_t next = 0;
    size_t bytes = 0;
    double memcpySeconds = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Packets are built with the benchmark's clock stopped. Each pass moves next on by 3008
        // (16 lists of 188 segments), so the session sees one unbroken sequence over all
        // iterations.
        const auto packets = Packets(list, next);
        next += uint32_t(packets.size());
        // Measured on the first pass alone, since later passes have packets of the same sizes.
        if (memcpySeconds == 0)
            memcpySeconds = MemcpySecondsPerPass(packets);
        state.ResumeTiming();
        // A separate clock around the receive calls, so that the x_memcpy ratio leaves out the
        // building of packets.
        const auto start = std::chrono::steady_clock::now();
        for (const auto& p : packets) {
            session->OnReceiveMedia(p.data(), int(p.size()), media);
            bytes += p.size();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Each list carries one frame, so a pass must deliver 16. A dropped frame would save work and
    // flatter the result.
    if (sink.frames != size_t(state.iterations()) * kFramesPerPass)
        state.SkipWithError("frames lost");
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["frames"] = benchmark::Counter(double(sink.frames), benchmark::Counter::kIsRate);
    if (state.iterations() > 0 && memcpySeconds > 0)
        state.counters["x_memcpy"] = seconds / double(state.iterations()) / memcpySeconds;
    // The session was built with a pointer to the local sink, so it goes first, while the sink
    // still exists.
    delete session;
}
BENCHMARK(BM_SegmentedFrames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv, platform::Application::Kind::Core);
    // The benchmark creates TCP connections, so the network is started before the runs and shut
    // down after the last session is deleted.
    NetworkInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    NetworkFini();
    return 0;
}
