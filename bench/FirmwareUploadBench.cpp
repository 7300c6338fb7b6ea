// A 16 MiB firmware image sent to nvrsim over loopback TCP by the update window, block by
// block as the NVR asks for them, then written; per block size the NVR announces.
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

#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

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
        for (auto _ : run) {
            tree.SetCheck(window.RowOf(intra), TRUE);
            window.SendMessage(WM_COMMAND, MAKEWPARAM(1429, BN_CLICKED), 0);
            platform::ProcessEventsUntil([&] { return !window.IsBusy(); }, 600000);
            if (state.settings.firmware.written.size() != kImageSize)
                run.SkipWithError("the image was not written whole");
        }
        run.SetBytesProcessed(static_cast<int64_t>(run.iterations() * kImageSize));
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
