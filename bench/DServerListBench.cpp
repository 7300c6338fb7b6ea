// A directory server's list of 10 000 cameras in pages of 500, each page decoded by the
// session's reply handler into device records and handed to a sink. Reports entries/second.
#include <benchmark/benchmark.h>

#include "DServerRecords.h"
#include "DServerReplies.h"
#include "IDServer.h"
#include "PacketHeader5A.h"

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

// The bodies of reply 113, one per page.
std::vector<std::vector<uint8_t>> Pages()
{
    std::vector<std::vector<uint8_t>> pages;
    for (uint32_t start = 0; start < kCameras; start += kPage) {
        std::vector<uint8_t> body;
        PutU32(body, kCameras);
        PutU32(body, start);
        PutU32(body, kPage);
        for (uint32_t i = start; i < start + kPage; ++i) {
            char name[41];
            char id[21];
            std::snprintf(name, sizeof name, "Camera %u on the lower floor", i);
            std::snprintf(id, sizeof id, "BENCH%015u", i);
            PutU32(body, i + 1);
            PutText(body, name, 40);
            PutText(body, id, 20);
            body.push_back(1);
        }
        pages.push_back(std::move(body));
    }
    return pages;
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
    void OnReply67(uint32_t, int, uint32_t, uint32_t, uint32_t, const ServerConn::DServerReply67Record*) override {}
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

void BM_DeviceList10000(benchmark::State& state)
{
    const auto pages = Pages();
    CountingSink sink;
    const ServerConn::ClientNetRecord client;
    const ServerConn::DServerReplyContext context{1, &sink, &client};
    for (auto _ : state) {
        for (const auto& page : pages)
            ServerConn::HandleDServerReply(113, page.data(), uint32_t(page.size()), context);
    }
    if (sink.entries != uint64_t(kCameras) * state.iterations())
        state.SkipWithError("not every entry was reported");
    state.SetItemsProcessed(int64_t(sink.entries));
    state.counters["entries_per_s"] = benchmark::Counter(double(sink.entries), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DeviceList10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
