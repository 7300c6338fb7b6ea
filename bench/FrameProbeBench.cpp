// Cost of classifying media frames and reading their picture size, over the checked-in
// bitstreams of tests/ServerConn/frames, against a plain memcpy of the same bytes.
// Informational; the "x_memcpy" counter is the time per pass divided by the memcpy time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameSizeProbes.h"
#include "MSMediaPackets.h"
#include "MediaFrameInfo.h"

namespace {

// Reads the whole file in binary mode, byte by byte through the stream buffer. A file that cannot
// be opened gives an empty vector rather than an error, so its frame would be headers alone.
std::vector<uint8_t> ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(SERVERMSG_FRAMES_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each fixture as one received frame: the 20-byte frame header, for H.264 an extension block,
// then the bitstream.
std::vector<std::vector<uint8_t>> Frames()
{
    const struct {
        const char* file;
        uint8_t type;
    } fixtures[] = {
        {"baseline_352x288.h264", 96}, {"main_640x480.h264", 97},       {"high_1920x1080.h264", 98},
        {"interlaced_1920x1080.h264", 99}, {"cropped_1280x720.h264", 100}, {"cqm_high_704x576.h264", 101},
        {"high444_cqm_320x240.h264", 102}, {"mpeg4_352x288.m4v", 17},
    };
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& f : fixtures) {
        std::vector<uint8_t> frame(20, 0);
        // The type sits at byte 12; the rest of the 20-byte header stays zero.
        frame[12] = f.type;
        if (ServerConn::HasFrameExtension(f.type)) {
            // The extension's first byte, at offset 20, holds 10, and the resize zero-fills
            // offsets 21 to 29. The bitstream therefore starts at 30 here, and at 20 for a type
            // without the extension.
            frame.push_back(10);
            frame.resize(30, 0);
        }
        const std::vector<uint8_t> stream = ReadFixture(f.file);
        frame.insert(frame.end(), stream.begin(), stream.end());
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Counts headers and extensions too, so a buffer of this size holds one pass of frames laid end to
// end.
size_t TotalBytes(const std::vector<std::vector<uint8_t>>& frames)
{
    size_t total = 0;
    for (const auto& f : frames)
        total += f.size();
    return total;
}

// Times the copy with its own clock, because the ratio needs the figure inside another benchmark.
// The target is allocated and zeroed before the clock starts, so that cost stays out.
double MemcpySecondsPerPass(const std::vector<std::vector<uint8_t>>& frames)
{
    std::vector<uint8_t> target(TotalBytes(frames));
    constexpr int kPasses = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPasses; ++i) {
        size_t offset = 0;
        for (const auto& f : frames) {
            std::memcpy(target.data() + offset, f.data(), f.size());
            offset += f.size();
        }
        // Together with the clobber below, this keeps the compiler from dropping copies whose
        // result is never read.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kPasses;
}

void BM_MemcpyFrames(benchmark::State& state)
{
    auto frames = Frames();
    std::vector<uint8_t> target(TotalBytes(frames));
    for (auto _ : state) {
        size_t offset = 0;
        for (const auto& f : frames) {
            std::memcpy(target.data() + offset, f.data(), f.size());
            offset += f.size();
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(target.size()));
}

void BM_ClassifyAndProbeFrames(benchmark::State& state)
{
    auto frames = Frames();
    // Measured before the loop, so the copying does not count towards this benchmark's time.
    const double memcpySeconds = MemcpySecondsPerPass(frames);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (auto& bytes : frames) {
            // Fresh objects for each frame, so no size found in one carries over to the next.
            ServerConn::MSMediaFrame frame;
            ServerConn::MediaFrameInfo info;
            if (ServerConn::DecodeMSMediaFrameHeader(bytes.data(), uint32_t(bytes.size()), frame))
                benchmark::DoNotOptimize(ServerConn::GetMediaFrameInfo(frame, info));
            benchmark::DoNotOptimize(info.width);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Counts whole frames, however few of their bytes the probes read.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TotalBytes(frames)));
    // Both sides are seconds per pass over the same frames: 1000 iterations in 0.5 s against a
    // 0.25 ms copy give 2. The checks avoid dividing by zero.
    if (state.iterations() > 0 && memcpySeconds > 0)
        state.counters["x_memcpy"] = seconds / double(state.iterations()) / memcpySeconds;
}

// Runs the SPS probe on the bare bitstream of one fixture, with no frame header to decode first.
void BM_ProbeH264Sps(benchmark::State& state)
{
    const std::vector<uint8_t> stream = ReadFixture("high_1920x1080.h264");
    for (auto _ : state) {
        int32_t width = 0, height = 0;
        benchmark::DoNotOptimize(ServerConn::ProbeH264SpsSize(stream.data(), int64_t(stream.size()), width, height));
        benchmark::DoNotOptimize(width);
    }
}

}  // namespace

BENCHMARK(BM_MemcpyFrames);
BENCHMARK(BM_ClassifyAndProbeFrames);
BENCHMARK(BM_ProbeH264Sps);
