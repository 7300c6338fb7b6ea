// The hub's costs a user could feel: filling a camera tree of 1000 to 32 000 cameras in 50 groups,
// a tree's first fill and its refill apart (a user sees no pause below 100 ms at 1000; the fill
// is linear when the time per camera stays flat across the counts, and the bench ends by
// printing a camera's time at 32 000 against at 1000), a broadcast to 1000 sinks, and building
// the camera model from a decoded list of 1000 and of 10 000 cameras (the decode itself is
// BM_CameraListDecode of nvrlink_bench); the model's fill is linear when the second takes at most
// 12 times the first.
// Runs offscreen, with the English language file (Lang/Rivozor beside the bench's program
// folder) loaded as the program loads it at start: the tree's texts and tooltips are looked up
// where the program finds them, not in the built-in table beneath every language file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ApplySelectionReply.h"
#include "CNVRCameraList.h"
#include "CNVRCommand.h"
#include "CToolTipTreeCtrl.h"
#include "CameraCodecs.h"
#include "FileSystem.h"
#include "Median.h"
#include "PayloadWriter.h"
#include "framework_startup.h"
#include "platform/windows/application.h"

namespace {

constexpr uint32_t kGroups = 50;

void Fill(CNVRCameraList& model, uint32_t cameras)
{
    std::list<NVRGroupRecord> groups;
    for (uint32_t g = 1; g <= kGroups; ++g)
        groups.push_back({0, g, "group " + std::to_string(g), {}, {}});
    model.AddGroups(groups);
    for (uint32_t c = 1; c <= cameras; ++c) {
        NVRCameraRecord camera;
        camera.ulCameraIDFromNVR = 1000 + c;
        camera.GroupID = 1 + c % kGroups;
        camera.Kind = 1;
        camera.Name = "camera at the north gate " + std::to_string(c);
        camera.SerialNumber = "SERIAL" + std::to_string(c);
        model.AddCamera(camera);
        model.SetCameraStatus(camera.ulCameraIDFromNVR, {c % 3 == 0 ? 0u : 0x200u, c % 2, 0});
    }
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Each fill's time by kind and camera count. A fill is timed in this thread's CPU time, as the
// model's build below: a loaded machine's waits for a core are not the fill's.
std::map<std::pair<std::string, int64_t>, std::vector<double>> g_fills;

void TimeFill(benchmark::State& state, const std::string& kind, CNVRCameraList& model, CToolTipTreeCtrl& tree)
{
    const double start = ThreadSeconds();
    model.FillCamTree(&tree, kTreeOnline);
    const double seconds = ThreadSeconds() - start;
    state.SetIterationTime(seconds);
    g_fills[{kind, state.range(0)}].push_back(seconds);
}

void MakeTree(CWnd& host, CToolTipTreeCtrl& tree)
{
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 600), &host, 1);
}

// A tree filled for the first time, as a page's tree when the page is first shown.
void BM_FillCamTreeFirst(benchmark::State& state)
{
    CWnd host;
    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 600, nullptr, nullptr);
    const auto cameras = static_cast<uint32_t>(state.range(0));
    CNVRCameraList model;
    Fill(model, cameras);
    for (auto _ : state) {
        CToolTipTreeCtrl tree;
        MakeTree(host, tree);
        TimeFill(state, "first fill", model, tree);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cameras));
}

// The same tree filled again, as a shown page's tree when the camera list changes.
void BM_FillCamTreeRefill(benchmark::State& state)
{
    CWnd host;
    host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 600, nullptr, nullptr);
    CToolTipTreeCtrl tree;
    MakeTree(host, tree);
    const auto cameras = static_cast<uint32_t>(state.range(0));
    CNVRCameraList model;
    Fill(model, cameras);
    model.FillCamTree(&tree, kTreeOnline);
    for (auto _ : state)
        TimeFill(state, "refill", model, tree);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cameras));
}

// The figure the fill benches are there for: a camera's time at 32 000 against at 1000, from
// the median fill of each, so that a fill slowed by the machine's other work moves it little.
void PrintFillRatios()
{
    for (const char* kind : {"first fill", "refill"}) {
        const auto small = g_fills.find({kind, 1000});
        const auto large = g_fills.find({kind, 32000});
        if (small == g_fills.end() || large == g_fills.end())
            continue;
        const double per_small = bench::Median(small->second) / 1000 * 1e6;
        const double per_large = bench::Median(large->second) / 32000 * 1e6;
        std::printf("Camera tree %s: %.2f us a camera at 1000 (median of %zu), %.2f us at 32000 (median of %zu): "
                    "%.2fx\n",
                    kind, per_small, small->second.size(), per_large, large->second.size(), per_large / per_small);
    }
}

struct Sink : CNVRActiveSink {
    int calls = 0;
    void OnActive() override { ++calls; }
};

void BM_BroadcastToSinks(benchmark::State& state)
{
    CNVRCommand hub;
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (Sink& s : sinks)
        hub.Advise<CNVRActiveSink>(&s);
    for (auto _ : state)
        hub.OnActive();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}

std::vector<uint8_t> CameraListPayload(uint32_t cameras)
{
    std::vector<uint8_t> bytes(cameras * 400 + 8);
    Rivozor::PayloadWriter w(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const std::string name = "camera at the north gate";
    const auto* n = reinterpret_cast<const uint8_t*>(name.data());
    const uint8_t digest[16] = {};
    w.U32(3u << 16).U32(cameras);
    for (uint32_t i = 0; i < cameras; ++i) {
        char serial[21];
        std::snprintf(serial, sizeof serial, "SIMCAM%014u", i + 1);
        w.U8(1).U32(1 + i % kGroups).U32(i + 1).ShortText(n, static_cast<uint8_t>(name.size()));
        w.Raw(reinterpret_cast<const uint8_t*>(serial), 20).Raw(digest, 16);
        w.U32(0x7F000001).U16(554).U32(0);
        for (int k = 0; k < 4; ++k) w.ShortText(n, 10);
        w.U8(1);
        for (int k = 0; k < 6; ++k) w.LongText(n, 8);
    }
    bytes.resize(w.Length());
    return bytes;
}

size_t CamerasIn(const NVRGroupRecord& group)
{
    size_t count = group.Cameras.size();
    for (const NVRGroupRecord& child : group.Groups)
        count += CamerasIn(child);
    return count;
}

void BM_CameraModelFromList(benchmark::State& state)
{
    const auto cameras = static_cast<uint32_t>(state.range(0));
    const std::vector<uint8_t> payload = CameraListPayload(cameras);
    CNVRCmdFunc_GetCameraList_Res_ex codec;
    const void* reply = codec.Decode(payload.data(), static_cast<uint32_t>(payload.size()));
    CNVRCommand hub;
    hub.LastReply.RequestCommandID = 7;
    hub.LastReply.ReplyCommandID = 131;
    hub.LastReply.SegmentIndex = hub.LastReply.SegmentTotal = 1;
    hub.LastReply.Reply = reply;
    // Timed by hand around the fill alone, in this thread's CPU time: a paused benchmark clock
    // still counts the process's other threads, and the wall clock of a loaded machine counts
    // the waits for a core, either of which would hide the fill's own growth.
    for (auto _ : state) {
        auto model = std::make_unique<CNVRCameraList>();
        std::list<NVRGroupRecord> groups;
        for (uint32_t g = 1; g <= kGroups; ++g)
            groups.push_back({0, g, "group", {}, {}});
        model->AddGroups(groups);
        SelectionFill fill;
        const double start = ThreadSeconds();
        ApplySelectionReply(hub, *model, fill);
        state.SetIterationTime(ThreadSeconds() - start);
        if (CamerasIn(model->Root()) != cameras)
            state.SkipWithError("the model does not hold every camera of the list");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cameras));
}

// At least 3 s of fills a size, so that the 32 000 size too is filled several times.
void FillSizes(benchmark::internal::Benchmark* b)
{
    for (int cameras = 1000; cameras <= 32000; cameras *= 2)
        b->Arg(cameras);
    b->MinTime(3.0)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FillCamTreeFirst)->Apply(FillSizes);
BENCHMARK(BM_FillCamTreeRefill)->Apply(FillSizes);
BENCHMARK(BM_BroadcastToSinks)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CameraModelFromList)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::Application app(argc, argv, platform::Application::Kind::Windows);
    constexpr int kEnglish = 1033;
    const vudo::started_languages loaded =
        vudo::start_languages(GetParentPathW(GetModulePathW(nullptr)), kEnglish, kEnglish);
    if (loaded.current != kEnglish || loaded.fallback != kEnglish) {
        std::fprintf(stderr, "hub_bench: the English language file in ../Lang/Rivozor did not load\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintFillRatios();
    benchmark::Shutdown();
    return 0;
}
