// Decoding speed of the NVR codecs against a plain memcpy of the same bytes: a camera list
// of 1000 cameras in the fullest layout, and a stream of packet headers. Informational.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CNVRCmdFunc_Header.h"
#include "CameraCodecs.h"
#include "PayloadWriter.h"

namespace {

// Writes into a buffer sized generously in advance, then trims it to what was written. The fields
// of one camera add up to 288 bytes plus any lengths the text writers add, well under the 900 set
// aside; a longer name or text, or more fields, has to stay within that.
std::vector<uint8_t> CameraListPayload(uint32_t cameras) {
    std::vector<uint8_t> bytes(cameras * 900 + 8);
    Rivozor::PayloadWriter w(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const std::string name = "camera at the north gate", text = "rtmp://127.0.0.1/live/stream";
    const auto* n = reinterpret_cast<const uint8_t*>(name.data());
    const auto* t = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t serial[20] = {'S'}, digest[16] = {};
    w.U32(3u << 16).U32(cameras);
    for (uint32_t i = 0; i < cameras; ++i) {
        w.U8(1).U32(1).U32(i + 1).ShortText(n, static_cast<uint8_t>(name.size())).Raw(serial, 20).Raw(digest, 16);
        w.U32(0x7F000001).U16(554).U32(0);
        for (int k = 0; k < 4; ++k) w.ShortText(n, 10);
        w.U8(1);
        for (int k = 0; k < 6; ++k) w.LongText(t, static_cast<uint32_t>(text.size()));
    }
    bytes.resize(w.Length());
    return bytes;
}

// Encodes the headers back to back with a running number in one field. The bytes are copied out
// before the next Encode call, so the returned pointer need not stay valid. The decode loop steps
// by kNVRHeaderSize, so each encoded header must have exactly that length.
std::vector<uint8_t> HeaderStream(uint32_t headers) {
    std::vector<uint8_t> bytes;
    CNVRCmdFunc_Header codec;
    for (uint32_t i = 0; i < headers; ++i) {
        NVRCmdHeader h{kNVRGroupCode, 0, 131, 1, 1, static_cast<uint16_t>(i), 7, 9, 2, {}};
        uint32_t length = 0;
        const uint8_t* wire = codec.Encode(&h, length);
        bytes.insert(bytes.end(), wire, wire + length);
    }
    return bytes;
}

// Built on the first call, which the benchmarks make before their timed loop, and then shared, so
// the decode and the memcpy run handle the same bytes.
const std::vector<uint8_t>& CameraList() {
    static const auto bytes = CameraListPayload(1000);
    return bytes;
}

// 10000 headers keep the running number within its 16 bits.
const std::vector<uint8_t>& Headers() {
    static const auto bytes = HeaderStream(10000);
    return bytes;
}

// The copy buffer is allocated outside the loop, so only the copying is timed. ClobberMemory makes
// the compiler treat the copied bytes as read, so it cannot drop the writes.
void Memcpy(benchmark::State& state, const std::vector<uint8_t>& source) {
    std::vector<uint8_t> copy(source.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}

void BM_CameraListDecode(benchmark::State& state) {
    const auto& bytes = CameraList();
    for (auto _ : state) {
        // A new codec for each pass, so the time includes building the decoded list and freeing it
        // again.
        CNVRCmdFunc_GetCameraList_Res_ex codec;
        benchmark::DoNotOptimize(codec.Decode(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_CameraListMemcpy(benchmark::State& state) { Memcpy(state, CameraList()); }

void BM_HeaderStreamDecode(benchmark::State& state) {
    const auto& bytes = Headers();
    CNVRCmdFunc_Header codec;
    for (auto _ : state) {
        // One codec serves the whole stream, so this measures the decoding of headers without the
        // cost of creating codecs.
        for (size_t at = 0; at < bytes.size(); at += kNVRHeaderSize)
            benchmark::DoNotOptimize(codec.Decode(bytes.data() + at, kNVRHeaderSize));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_HeaderStreamMemcpy(benchmark::State& state) { Memcpy(state, Headers()); }

BENCHMARK(BM_CameraListDecode);
BENCHMARK(BM_CameraListMemcpy);
BENCHMARK(BM_HeaderStreamDecode);
BENCHMARK(BM_HeaderStreamMemcpy);

// Keeps each run's time so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions, runs of the same name overwrite each other and the last one counts.
        for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names are put together from these stems and must match the registered functions exactly.
    // An argument added to a registration would change its name, and the lookup would find
    // nothing. When a filter leaves out either half of a pair, its ratio is not printed.
    for (const char* what : {"CameraList", "HeaderStream"}) {
        const std::string base = std::string("BM_") + what;
        const auto decode = reporter.times.find(base + "Decode");
        const auto copy = reporter.times.find(base + "Memcpy");
        if (decode != reporter.times.end() && copy != reporter.times.end() && copy->second > 0)
            std::printf("%s: decode takes %.1f times a memcpy of the same bytes\n", what, decode->second / copy->second);
    }
    benchmark::Shutdown();
    return 0;
}
