// A directory-server account of 5 000 cameras in 100 groups, against the simulated directory
// server over loopback: from AddServer to the CameraList event, and to every camera placed in
// its group. Timers run on a virtual clock, so the figures are the client's and the simulator's
// work, not the protocol's waits.

#include "BenchDeviceId.h"
#include "DSimServer.h"
#include "IServerManInst.h"
#include "NullSinks.h"
#include "TLib/DeviceId.h"

#include "platform/net/Network.h"
#include "platform/time/clock.h"
#include "platform/windows/application.h"
#include "platform/windows/event_loop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace {

using namespace ServerMan;

constexpr std::size_t kCameras = 5000;
constexpr std::uint32_t kGroups = 100;
constexpr std::uint32_t kBindAddress = 0x7F000001;

struct ListSink : NullServerSink {
    int lists = 0;
    void CameraList(std::uint32_t) override { ++lists; }
};

// Cameras seen moving into a group.
struct MoveSink : NullCameraSink {
    IServerManInst* inst = nullptr;
    std::unordered_set<std::uint32_t> placed;
    void Move(std::uint32_t id) override
    {
        if (inst->GetCameraManage()->GetCameraGroup(id) != 0)
            placed.insert(id);
    }
};

// Groups 1..100, ten top-level ones each with nine sub-groups; camera i in group i % 100 + 1.
dsim::State MakeAccount()
{
    dsim::State state;
    state.accounts["acct"] = "pw";
    for (std::uint32_t g = 1; g <= kGroups; ++g) {
        const std::uint32_t parent = g % 10 == 1 ? 0 : g - (g - 1) % 10;
        state.list100.push_back({g, parent, "Group " + std::to_string(g), g});
    }
    for (int i = 1; i <= static_cast<int>(kCameras); ++i) {
        const std::string id = BenchDeviceId(i);
        const std::uint32_t number = DeviceIdToNumber(id.c_str());
        state.list67.push_back({"Camera " + std::to_string(i), id});
        state.list102.push_back({number, static_cast<std::uint32_t>(i) % kGroups + 1});
    }
    return state;
}

void BM_DServerAccountToPlacedCameras(benchmark::State& bench)
{
    platform::VirtualClock clock(1000);
    NetworkInit();
    NetworkSetBindAddress(kBindAddress);
    double listMs = 0;
    double placedMs = 0;
    for (auto _ : bench) {
        dsim::State account = MakeAccount();
        dsim::DSimServer dsim(account);
        // TCP only: a UDP link would take the whole list as one burst of datagrams, more than a
        // socket's receive buffer holds, and measure the list's re-requests instead.
        const std::uint16_t port = dsim.Start(0, false);
        IServerManInst* inst = CreateServerManInstByKey();
        ListSink servers;
        MoveSink cameras;
        cameras.inst = inst;
        inst->GetServerManage()->RegisterSink(&servers);
        inst->GetCameraManage()->RegisterSink(&cameras);
        const auto start = std::chrono::steady_clock::now();
        const std::uint32_t id =
            inst->GetServerManage()->AddServer(ServerLoginParam{L"127.0.0.1", port, L"acct", L"pw"}, 4, 0);
        const auto deadline = start + std::chrono::seconds(60);
        bool listed = false;
        while (id != 0 && cameras.placed.size() < kCameras && std::chrono::steady_clock::now() < deadline) {
            platform::ProcessEvents(1);
            clock.Advance(10);
            if (!listed && servers.lists > 0) {
                listed = true;
                listMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
        }
        placedMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!listed || cameras.placed.size() < kCameras)
            bench.SkipWithError("the account's cameras were not all placed");
        DestroyServerManInst(inst);
        platform::ProcessEvents(0);
    }
    bench.counters["to_CameraList_ms"] = listMs / static_cast<double>(bench.iterations());
    bench.counters["to_placed_ms"] = placedMs / static_cast<double>(bench.iterations());
    NetworkFini();
}
BENCHMARK(BM_DServerAccountToPlacedCameras)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv, platform::Application::Kind::Core);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
