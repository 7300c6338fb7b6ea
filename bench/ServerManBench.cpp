// The server manager's hot paths: a media server's camera list turned into camera and group
// items (reply 17 to the CameraList event), and one media frame's way to the application.

#include "Camera/CameraItemNormal.h"
#include "IServerManInst.h"
#include "IServerManInstImpSink.h"
#include "NullSinks.h"
#include "Server/MediaServerItem.h"
#include "ServerManInst.h"
#include "ServerManTree.h"

#include "platform/net/Network.h"
#include "platform/windows/application.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Raised by the replaced operator new below, for the whole program and all its threads, so a
// reading means something only as a difference between two moments. It is atomic for that reason.
std::atomic<long> g_allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    // A size of 0 becomes 1, because malloc(0) may return null, which would be taken here for a
    // lack of memory.
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace ServerMan;

// lists counts CameraList events, while frames adds up the lengths of the frames received, not
// their number.
struct CountingSink : NullServerSink, IMediaManageSink {
    int lists = 0;
    long frames = 0;
    void CameraList(std::uint32_t) override { ++lists; }
    void ResetBuffer(std::uint32_t) override {}
    void MediaData(std::uint32_t, const MediaFrame* frame) override { frames += frame->length; }
};

// 50 groups, five of them nested one level; cameras spread over the groups, names out of order.
struct CameraList {
    std::vector<MSGroupRecord> groups;
    std::vector<MSCameraRecord> cameras;
    std::vector<MSQualityRecord> extras;
};

CameraList MakeList(std::uint32_t cameraCount)
{
    CameraList list;
    for (std::uint32_t g = 1; g <= 50; ++g)
        list.groups.push_back({L"Group " + std::to_wstring(g), g, g > 45 ? g - 45 : 0, 0});
    for (std::uint32_t c = 1; c <= cameraCount; ++c) {
        // The multiplier shares no factor with 100000, so the numbers jump about but do not repeat
        // for the counts used here: camera 1 gets 7919, camera 13 gets 2947.
        std::uint32_t scrambled = (c * 7919u) % 100000u;
        list.cameras.push_back({c, (c % 50) + 1, L"Camera " + std::to_wstring(scrambled), "SN" + std::to_string(c)});
        // One extra for each camera, at the same index. OnCameraList receives no separate count
        // for them, so the two vectors must stay equally long.
        list.extras.push_back({c, 100, 2, 10, 1});
    }
    return list;
}

void BM_CameraListToItems(benchmark::State& state)
{
    NetworkInit();
    const CameraList list = MakeList(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets a new manager, so the list always arrives at an empty tree. Setup
        // and teardown run with the clock paused.
        auto* inst = dynamic_cast<CServerManInst*>(CreateServerManInstByKey());
        CountingSink sink;
        inst->GetServerManage()->RegisterSink(&sink);
        std::uint32_t id = inst->NewServerId(0);
        auto item = std::make_unique<CMediaServerItem>(inst, id, -1, L"bench", L"", 0,
                                                       ServerLoginParam{L"127.0.0.1", 1, L"u", L"p"}, 8, 0, nullptr);
        inst->Tree().AppendServer(id, 0);
        state.ResumeTiming();
        item->OnCameraList(0, 0, static_cast<std::uint32_t>(list.groups.size()), list.groups.data(),
                           static_cast<std::uint32_t>(list.cameras.size()), list.cameras.data(), list.extras.data());
        state.PauseTiming();
        // Exactly one event must have arrived; otherwise the time would not stand for a complete
        // list.
        if (sink.lists != 1)
            state.SkipWithError("no CameraList event");
        // The item was given a pointer to the manager, so it is destroyed first. The sink,
        // declared in the loop body, outlives both.
        item.reset();
        DestroyServerManInst(inst);
        state.ResumeTiming();
    }
    NetworkFini();
}
BENCHMARK(BM_CameraListToItems)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_MediaDataBroadcast(benchmark::State& state)
{
    NetworkInit();
    auto* inst = dynamic_cast<CServerManInst*>(CreateServerManInstByKey());
    CountingSink sinks[4];
    for (CountingSink& sink : sinks)
        inst->GetMediaManage()->RegisterSink(&sink);
    CCameraItemNormal camera(1, 1, 0, L"cam", L"", inst, nullptr, nullptr);
    inst->RegisterCameraItem(&camera);
    inst->GetMediaManage()->OpenMedia(1, 17);
    std::vector<std::uint8_t> payload(4096);
    MediaFrame frame;
    frame.payload = payload.data();
    frame.length = static_cast<std::uint32_t>(payload.size());
    IServerManInstImpSink* report = inst;
    // Read after the setup, so the counter covers the deliveries. It is the total over all
    // iterations, not a figure per frame.
    long before = g_allocations.load();
    for (auto _ : state)
        report->MediaData(1, &frame);
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
    // The camera lives on the stack and the manager was given its address, so closing, removal and
    // the manager's end all come before the function returns.
    inst->GetMediaManage()->CloseMedia(1);
    inst->CameraRemove(1);
    DestroyServerManInst(inst);
    NetworkFini();
}
BENCHMARK(BM_MediaDataBroadcast);

} // namespace

int main(int argc, char** argv)
{
    // The network is not started here, because each benchmark pairs its own NetworkInit and
    // NetworkFini.
    platform::Application app(argc, argv, platform::Application::Kind::Core);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
