// A directory-server account of 5 000 cameras in 100 groups, against the simulated directory
// server over loopback on a virtual clock: from AddServer through log-in to the CameraList event,
// and on to every camera placed in its group.

#include "DSimServer.h"
#include "IServerManInst.h"

#include "Camera/ICameraManage.h"
#include "Server/IServerManage.h"

#include "platform/net/Network.h"
#include "platform/time/clock.h"
#include "platform/windows/application.h"
#include "platform/windows/event_loop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace ServerMan;

constexpr std::uint32_t kCameras = 5000;
constexpr std::uint32_t kGroups = 100;

struct ServerEvents : IServerManageSink {
    int lists = 0;
    void SubLogin(std::uint32_t) override {}
    void SubPreLogout(std::uint32_t) override {}
    void SubLogout(std::uint32_t) override {}
    void SubMove(std::uint32_t) override {}
    void StateChange(std::uint32_t) override {}
    void TypeChange(std::uint32_t) override {}
    void Rename(std::uint32_t) override {}
    void CameraList(std::uint32_t) override { ++lists; }
    void NeedSMSCheck(std::uint32_t) override {}
    void Reparam(std::uint32_t) override {}
    void ReUserType(std::uint32_t) override {}
    void RePrivilige(std::uint32_t) override {}
    void AnalyzeResult(std::uint32_t, const AnalyzeResultRecord*) override {}
    void MSDeviceInfo(std::uint32_t) override {}
    void MSServerType(std::uint32_t) override {}
    void MSDeviceAlarm(std::uint32_t, const ServerConn::MSDeviceAlarm*) override {}
};

struct CameraEvents : ICameraManageSink {
    std::uint32_t moves = 0;
    void Append(std::uint32_t) override {}
    void PreRemove(std::uint32_t) override {}
    void Remove(std::uint32_t) override {}
    void Rename(std::uint32_t) override {}
    void RedebugInfo(std::uint32_t) override {}
    void Move(std::uint32_t) override { ++moves; }
    void StateChange(std::uint32_t) override {}
    void MediaStateChange(std::uint32_t) override {}
    void QualityChange(std::uint32_t) override {}
    void RecordQualityChange(std::uint32_t) override {}
    void DSExInfoChange(std::uint32_t) override {}
    void MSExinfoChange(std::uint32_t) override {}
    void PriExInfoChange(std::uint32_t) override {}
    void GetType(std::uint32_t) override {}
    void GetVideoMode(std::uint32_t) override {}
    void GetCapInfo(std::uint32_t) override {}
    void GetImageVersion(std::uint32_t) override {}
    void UpdateImage(std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void CommandConn(std::uint32_t) override {}
    void MediaConn(std::uint32_t) override {}
    void ConnServerParam(std::uint32_t) override {}
    void ReMSType(std::uint32_t) override {}
    void MSDeviceAlarm(std::uint32_t, const ServerConn::MSDeviceAlarm*) override {}
};

dsim::State Account()
{
    dsim::State state;
    state.accounts["acct"] = "pw";
    for (std::uint32_t g = 1; g <= kGroups; ++g)
        state.list100.push_back({g, g <= 10 ? 0 : (g - 1) / 10, "Group " + std::to_string(g), g});
    for (std::uint32_t c = 1; c <= kCameras; ++c) {
        state.list67.push_back({c, "Camera " + std::to_string(c), "ID" + std::to_string(c)});
        state.list102.emplace_back(c, (c % kGroups) + 1);
    }
    return state;
}

void BM_AccountToCameraList(benchmark::State& bench)
{
    platform::VirtualClock clock(1000);
    NetworkSetBindAddress(0x7F000001);
    NetworkInit();
    dsim::State state = Account();
    dsim::DSimServer server(state);
    const std::uint16_t port = server.Start(0);
    double listMs = 0;
    double placedMs = 0;
    for (auto _ : bench) {
        IServerManInst* inst = CreateServerManInstByKey();
        ServerEvents events;
        CameraEvents cameras;
        inst->GetServerManage()->RegisterSink(&events);
        inst->GetCameraManage()->RegisterSink(&cameras);
        const auto start = std::chrono::steady_clock::now();
        inst->GetServerManage()->AddServer({L"127.0.0.1", port, L"acct", L"pw"}, 4, 4);
        while (events.lists == 0 || cameras.moves < kCameras) {
            platform::ProcessEvents(0);
            if (events.lists == 1 && listMs == 0)
                listMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            clock.Advance(10);
        }
        const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        placedMs = elapsed;
        bench.SetIterationTime(elapsed / 1000.0);
        DestroyServerManInst(inst);
        platform::ProcessEvents(0);
    }
    bench.counters["to_CameraList_ms"] = listMs;
    bench.counters["to_placed_ms"] = placedMs;
    NetworkFini();
}
BENCHMARK(BM_AccountToCameraList)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv, platform::Application::Kind::Core);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
