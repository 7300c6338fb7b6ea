// A 16 MiB firmware image sent to nvrsim over loopback TCP by the update window, block by
// block as the NVR asks for them, then written; per block size the NVR announces. The anchor
// is a bare copy shaped like the protocol, in one thread as the bench's client and NVR are: the
// image file read once, then per block the request's two messages in one send, a poll and a
// receive on the far side, which keeps the block, the reply's send, a poll and a receive back;
// "x_bare" is the upload's time over the anchor's.
#include "CDlgUpdateNVR.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "NVRCommandSinks.h"
#include "SimNvr.h"
#include "SimNvrServer.h"
#include "TLib/Crc32.h"
#include "platform/net/LocalAddresses.h"
#include "platform/net/Network.h"
#include "platform/windows/application.h"
#include "platform/windows/event_loop.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

constexpr size_t kImageSize = 16u << 20;

// A loopback address of this process's own, so parallel runs do not meet.
uint32_t OwnLoopback() { return 0x7F000000u | (static_cast<uint32_t>(getpid() & 0xFFFF) << 8) | 1u; }

std::filesystem::path WriteImage()
{
    std::vector<uint8_t> image(kImageSize);
    for (size_t i = 20; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7 + 3);
    const uint32_t magic = 0x78646B43;
    std::memcpy(image.data(), &magic, 4);
    std::memcpy(image.data() + 12, "BENCH", 5);
    uint32_t crc = 0;
    Crc32(crc, image.data() + 8, static_cast<uint32_t>(image.size() - 8));
    for (int i = 0; i < 4; ++i)
        image[4 + i] = static_cast<uint8_t>(crc >> (8 * i));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("fwbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "vudo.nvr.image", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return folder;
}

std::map<int64_t, double> bare_seconds;  // by block size

// Receives exactly `length` bytes, polling whenever the socket has nothing.
bool ReceiveAll(int fd, uint8_t* out, size_t length)
{
    size_t got = 0;
    while (got < length) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 5000) != 1)
            return false;
        const ssize_t n = ::recv(fd, out + got, length - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

void BM_BareCopy(benchmark::State& run)
{
    const std::filesystem::path folder = WriteImage();
    // The wire's shape: a 4-byte length before each message, a 20-byte command header; a block
    // travels as 10 bytes of fields and the data, cut into segments of 1024 payload bytes.
    constexpr size_t kHeader = 20;
    constexpr size_t kSegment = 1024;
    const size_t block = static_cast<size_t>(run.range(0));
    std::vector<uint8_t> kept;
    kept.reserve(kImageSize);
    const uint32_t address = OwnLoopback();
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(address);
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    socklen_t size = sizeof where;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&where), &size) != 0) {
        run.SkipWithError("no loopback listener");
        ::close(listener);
        return;
    }
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(client, reinterpret_cast<sockaddr*>(&where), sizeof where);
    const int server = ::accept(listener, nullptr, nullptr);
    const int on = 1;
    for (const int fd : {client, server})
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::vector<uint8_t> request;
    std::vector<uint8_t> received;
    std::vector<uint8_t> reply(4 + kHeader + 8, 0);
    double total = 0;
    for (auto _ : run) {
        const auto start = std::chrono::steady_clock::now();
        std::ifstream in(folder / "vudo.nvr.image", std::ios::binary);
        std::vector<uint8_t> image(kImageSize);
        in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
        kept.clear();
        for (size_t offset = 0; offset < image.size(); offset += block) {
            const size_t n = std::min(block, image.size() - offset);
            request.clear();
            std::vector<uint8_t> payload(10, 0);
            payload.insert(payload.end(), image.begin() + static_cast<long>(offset),
                           image.begin() + static_cast<long>(offset + n));
            for (size_t at = 0; at < payload.size(); at += kSegment) {
                const size_t chunk = std::min(kSegment, payload.size() - at);
                const uint32_t length = static_cast<uint32_t>(kHeader + chunk);
                const uint8_t prefix[4] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8),
                                           uint8_t(length)};
                request.insert(request.end(), prefix, prefix + 4);
                request.insert(request.end(), kHeader, 0);
                request.insert(request.end(), payload.begin() + static_cast<long>(at),
                               payload.begin() + static_cast<long>(at + chunk));
            }
            received.resize(request.size());
            if (::send(client, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()) ||
                !ReceiveAll(server, received.data(), received.size()) ||
                ::send(server, reply.data(), reply.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(reply.size()) ||
                !ReceiveAll(client, reply.data(), reply.size())) {
                run.SkipWithError("the copy broke off");
                break;
            }
            for (size_t at = 0; at < received.size(); at += 4 + kHeader + kSegment)
                kept.insert(kept.end(), received.begin() + static_cast<long>(at + 4 + kHeader + (at == 0 ? 10 : 0)),
                            received.begin() + static_cast<long>(std::min(received.size(), at + 4 + kHeader + kSegment)));
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bare_seconds[run.range(0)] = total / static_cast<double>(run.iterations());
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations() * kImageSize));
    for (const int fd : {client, server, listener})
        ::close(fd);
    std::filesystem::remove_all(folder);
}

// Logs the endpoint in as soon as it connects.
struct LogIn : CNVRIntraConnectNVRSink, CNVRIntraAuthPasswordSink {
    void OnIntraConnectNVR(int result, CNVRCmdIntra* intra) override
    {
        if (result == 0)
            intra->Login(password);
    }
    void OnIntraAuthPassword(int result, CNVRCmdIntra*) override { loggedIn = result == 0; }
    std::string password;
    bool loggedIn = false;
};

void BM_FirmwareUpload(benchmark::State& run)
{
    const std::filesystem::path folder = WriteImage();
    NetworkInit();
    const uint32_t address = OwnLoopback();
    NetworkSetBindAddress(address);
    platform::SetLocalIPv4AddressSource([address] { return std::vector<uint32_t>{address}; });
    {
        nvrsim::SimNvrState state = nvrsim::SimNvrState::Sample();
        state.settings.firmware.blockSize = static_cast<uint32_t>(run.range(0));
        nvrsim::SimNvr nvr{state};
        nvrsim::SimNvrServer server{nvr};
        const uint16_t port = server.StartTcp(0);
        server.StartUdp(port);

        CNVRCommand& hub = CNVRCommand::Instance();
        LogIn login;
        login.password = state.adminPassword;
        hub.Advise<CNVRIntraConnectNVRSink>(&login);
        hub.Advise<CNVRIntraAuthPasswordSink>(&login);
        CNVRCmdIntra* intra = hub.ConnectByAddress(address, port);
        platform::ProcessEventsUntil([&] { return login.loggedIn; }, 5000);
        hub.AdoptUnicast(intra, 1);
        intra->SetPassword(state.adminPassword);
        intra->SetDeviceCode("DC123456");

        CDlgUpdateNVR window(nullptr);
        window.Create(CDlgUpdateNVR::IDD, nullptr);
        std::wstring info;
        window.CheckImage((folder / "vudo.nvr.image").wstring(), info);
        CTreeCtrl& tree = window.Tree().GetTreeCtrl();
        double total = 0;
        for (auto _ : run) {
            const auto start = std::chrono::steady_clock::now();
            tree.SetCheck(window.RowOf(intra), TRUE);
            window.SendMessage(WM_COMMAND, MAKEWPARAM(1429, BN_CLICKED), 0);
            platform::ProcessEventsUntil([&] { return !window.IsBusy(); }, 600000);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (state.settings.firmware.written.size() != kImageSize)
                run.SkipWithError("the image was not written whole");
        }
        run.SetBytesProcessed(static_cast<int64_t>(run.iterations() * kImageSize));
        if (const auto bare = bare_seconds.find(run.range(0)); bare != bare_seconds.end())
            run.counters["x_bare"] = total / static_cast<double>(run.iterations()) / bare->second;
        window.DestroyWindow();
        hub.Unadvise<CNVRIntraConnectNVRSink>(&login);
        hub.Unadvise<CNVRIntraAuthPasswordSink>(&login);
        hub.Stop();
    }
    platform::ProcessEvents(0);
    platform::SetLocalIPv4AddressSource({});
    NetworkSetBindAddress(0);
    NetworkFini();
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_BareCopy)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirmwareUpload)->Arg(1024)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::Application app(argc, argv, platform::Application::Kind::Windows);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
