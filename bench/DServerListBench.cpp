// A directory server's lists of 10 000 entries in pages of 500: the device list (113) and the
// account's camera list (67), each page decoded by the session's reply handler into records and
// handed to a sink; the camera list also from its first page on the wire to the last camera item
// the server manager makes, against the simulated directory server over loopback. A memcpy of
// the camera list's bytes is the anchor. Reports entries/second.
#include <benchmark/benchmark.h>

#include "BenchDeviceId.h"
#include "DServerRecords.h"
#include "DServerReplies.h"
#include "DSimServer.h"
#include "IDServer.h"
#include "NullSinks.h"
#include "PacketHeader5A.h"

#include "platform/net/Network.h"
#include "platform/time/clock.h"
#include "platform/windows/application.h"
#include "platform/windows/event_loop.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kCameras = 10000;
constexpr uint32_t kPage = 500;

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

void PutText(std::vector<uint8_t>& out, const char* text, size_t n)
{
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < n; ++i)
        out.push_back(i < length ? uint8_t(text[i]) : 0);
}

std::string CameraName(uint32_t i)
{
    char name[41];
    std::snprintf(name, sizeof name, "Camera %u on the lower floor", i);
    return name;
}

// The bodies of a list reply, one per page: the list head, then each entry as `entry` writes it.
template <class Entry>
std::vector<std::vector<uint8_t>> Pages(const Entry& entry)
{
    std::vector<std::vector<uint8_t>> pages;
    for (uint32_t start = 0; start < kCameras; start += kPage) {
        std::vector<uint8_t> body;
        PutU32(body, kCameras);
        PutU32(body, start);
        PutU32(body, kPage);
        for (uint32_t i = start; i < start + kPage; ++i)
            entry(body, i);
        pages.push_back(std::move(body));
    }
    return pages;
}

std::vector<std::vector<uint8_t>> DevicePages()
{
    return Pages([](std::vector<uint8_t>& body, uint32_t i) {
        char id[21];
        std::snprintf(id, sizeof id, "BENCH%015u", i);
        PutU32(body, i + 1);
        PutText(body, CameraName(i).c_str(), 40);
        PutText(body, id, 20);
        body.push_back(1);
    });
}

std::vector<std::vector<uint8_t>> CameraPages()
{
    return Pages([](std::vector<uint8_t>& body, uint32_t i) {
        PutU32(body, 0xFF000000u + i);  // the server's row number, not the camera's
        PutText(body, CameraName(i).c_str(), 40);
        PutText(body, BenchDeviceId(int(i)).c_str(), 20);
        PutText(body, "", 16);
    });
}

struct CountingSink : ServerConn::IDServerSink {
    uint64_t entries = 0;
    void OnConnect(uint32_t, int) override {}
    void OnLogin(uint32_t, int, const ServerConn::DServerLoginInfo*) override {}
    void OnClose(uint32_t, int) override {}
    void OnVerify(uint32_t, uint32_t, uint16_t, const std::string&) override {}
    void OnDeviceList(uint32_t, int, uint32_t, uint32_t, uint32_t count, const ServerConn::DServerDeviceRecord* e) override
    {
        if (e != nullptr)
            entries += count;
    }
    void OnReply67(uint32_t, int, uint32_t, uint32_t, uint32_t count, const ServerConn::DServerReply67Record* e) override
    {
        if (e != nullptr)
            entries += count;
    }
    void OnReply35(uint32_t, int, uint32_t, uint32_t, uint32_t, uint32_t, const ServerConn::MSRouteRecord*) override {}
    void OnReply122(uint32_t, int, uint32_t, uint32_t, uint32_t, uint32_t,
                    const ServerConn::MSRouteRecordDirectRelay*) override
    {
    }
    void OnReply118(uint32_t, int, uint32_t, uint32_t, const ServerConn::DServerStatusRecord*) override {}
    void OnReply110(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::MSRouteRecordSingle*) override {}
    void OnReply88(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerFlagRecord*) override {}
    void OnReply100(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerReply100Record*,
                    const uint32_t*) override
    {
    }
    void OnReply102(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerReply102Record*) override {}
};

void ReportEntries(benchmark::State& state, uint64_t entries)
{
    state.SetItemsProcessed(int64_t(entries));
    state.counters["entries_per_s"] = benchmark::Counter(double(entries), benchmark::Counter::kIsRate);
}

void Decode(benchmark::State& state, uint8_t command, const std::vector<std::vector<uint8_t>>& pages)
{
    CountingSink sink;
    const ServerConn::ClientNetRecord client;
    const ServerConn::DServerReplyContext context{1, &sink, &client};
    for (auto _ : state) {
        for (const auto& page : pages)
            ServerConn::HandleDServerReply(command, page.data(), uint32_t(page.size()), context);
    }
    if (sink.entries != uint64_t(kCameras) * state.iterations())
        state.SkipWithError("not every entry was reported");
    ReportEntries(state, sink.entries);
}

void BM_DeviceList10000(benchmark::State& state) { Decode(state, 113, DevicePages()); }

void BM_CameraList10000(benchmark::State& state) { Decode(state, 67, CameraPages()); }

// The anchor: the camera list's bytes copied, page by page.
void BM_CameraListMemcpy(benchmark::State& state)
{
    const auto pages = CameraPages();
    std::vector<uint8_t> target(pages.front().size());
    uint64_t entries = 0;
    for (auto _ : state) {
        for (const auto& page : pages) {
            std::memcpy(target.data(), page.data(), page.size());
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        }
        entries += kCameras;
    }
    ReportEntries(state, entries);
}

using Clock = std::chrono::steady_clock;

struct AppendSink : NullCameraSink {
    uint32_t appended = 0;
    Clock::time_point last{};
    void Append(uint32_t) override
    {
        if (++appended == kCameras)
            last = Clock::now();
    }
};

// The log-in's success, after which the session asks for the camera list at once.
struct LoggedInSink : NullServerSink {
    ServerMan::IServerManInst* inst = nullptr;
    Clock::time_point loggedIn{};
    void StateChange(uint32_t id) override
    {
        if (loggedIn == Clock::time_point{} && inst->GetServerManage()->GetServerState(id) == 5)
            loggedIn = Clock::now();
    }
};

// From the log-in, when the client asks for the list and the simulated server answers with its
// pages, to the last camera item made; both ends are taken inside the server manager's events.
// Timers run on a virtual clock: the figure is work, not the list's waits.
void BM_CameraListToItems10000(benchmark::State& state)
{
    platform::VirtualClock clock(1000);
    NetworkInit();
    NetworkSetBindAddress(0x7F000001);
    dsim::State account;
    account.accounts["acct"] = "pw";
    account.pageSize = kPage;
    for (uint32_t i = 0; i < kCameras; ++i)
        account.list67.push_back({CameraName(i), BenchDeviceId(int(i))});
    uint64_t entries = 0;
    double seconds = 0;
    for (auto _ : state) {
        dsim::DSimServer dsim(account);
        const uint16_t port = dsim.Start(0, false);  // TCP: 20 pages at once overrun a UDP socket
        ServerMan::IServerManInst* inst = ServerMan::CreateServerManInstByKey();
        AppendSink cameras;
        LoggedInSink servers;
        servers.inst = inst;
        inst->GetCameraManage()->RegisterSink(&cameras);
        inst->GetServerManage()->RegisterSink(&servers);
        const uint32_t id =
            inst->GetServerManage()->AddServer(ServerMan::ServerLoginParam{L"127.0.0.1", port, L"acct", L"pw"}, 4, 0);
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (id != 0 && cameras.appended < kCameras && Clock::now() < deadline) {
            platform::ProcessEvents(1);
            clock.Advance(10);
        }
        const double taken = std::chrono::duration<double>(cameras.last - servers.loggedIn).count();
        state.SetIterationTime(taken);
        seconds += taken;
        if (cameras.appended < kCameras || servers.loggedIn == Clock::time_point{})
            state.SkipWithError("the list's camera items were not all made");
        entries += cameras.appended;
        DestroyServerManInst(inst);
        platform::ProcessEvents(0);
    }
    // Of the measured spans only: the counter's own rate would take the whole run.
    state.counters["entries_per_s"] = seconds > 0 ? double(entries) / seconds : 0;
    NetworkFini();
}

BENCHMARK(BM_DeviceList10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraList10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraListMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraListToItems10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv, platform::Application::Kind::Core);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
