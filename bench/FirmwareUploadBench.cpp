// A 16 MiB firmware image sent to nvrsim over loopback TCP by the update window, block by
// block as the NVR asks for them, then written; per block size the NVR announces. The anchor
// is a bare copy shaped like the protocol, in one thread as the bench's client and NVR are: the
// image file read once, then per block the request's two messages in one send, a poll and a
// receive on the far side, which keeps the block, the reply's send, a poll and a receive back.
// Upload and anchor run in turn, RUNS times each (default 7, first argument); the program
// prints both medians and the upload's time over the anchor's. 64 KiB blocks, which the copy
// does not model, print the upload alone.
#include "CDlgUpdateNVR.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "Median.h"
#include "NVRCommandSinks.h"
#include "SimNvr.h"
#include "SimNvrServer.h"
#include "TLib/Crc32.h"
#include "platform/net/LocalAddresses.h"
#include "platform/net/Network.h"
#include "platform/windows/application.h"
#include "platform/windows/event_loop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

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

using Clock = std::chrono::steady_clock;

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

// The anchor: a connected pair of loopback sockets and the copy's buffers.
class BareCopy {
public:
    BareCopy(std::filesystem::path image, size_t block) : image_(std::move(image)), block_(block)
    {
        kept_.reserve(kImageSize);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl(OwnLoopback());
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        socklen_t size = sizeof where;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&where), &size) != 0)
            return;
        client_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(client_, reinterpret_cast<sockaddr*>(&where), sizeof where);
        server_ = ::accept(listener_, nullptr, nullptr);
        const int on = 1;
        for (const int fd : {client_, server_})
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~BareCopy()
    {
        for (const int fd : {client_, server_, listener_})
            if (fd >= 0)
                ::close(fd);
    }

    // Seconds for one copy of the image; negative when it broke off.
    double Run()
    {
        // The wire's shape: a 4-byte length before each message, a 20-byte command header; a
        // block travels as 10 bytes of fields and the data, cut into segments of 1024 payload bytes.
        constexpr size_t kHeader = 20;
        constexpr size_t kSegment = 1024;
        const auto start = Clock::now();
        std::ifstream in(image_, std::ios::binary);
        std::vector<uint8_t> image(kImageSize);
        in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
        kept_.clear();
        for (size_t offset = 0; offset < image.size(); offset += block_) {
            const size_t n = std::min(block_, image.size() - offset);
            request_.clear();
            std::vector<uint8_t> payload(10, 0);
            payload.insert(payload.end(), image.begin() + static_cast<long>(offset),
                           image.begin() + static_cast<long>(offset + n));
            for (size_t at = 0; at < payload.size(); at += kSegment) {
                const size_t chunk = std::min(kSegment, payload.size() - at);
                const uint32_t length = static_cast<uint32_t>(kHeader + chunk);
                const uint8_t prefix[4] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8),
                                           uint8_t(length)};
                request_.insert(request_.end(), prefix, prefix + 4);
                request_.insert(request_.end(), kHeader, 0);
                request_.insert(request_.end(), payload.begin() + static_cast<long>(at),
                                payload.begin() + static_cast<long>(at + chunk));
            }
            received_.resize(request_.size());
            if (::send(client_, request_.data(), request_.size(), MSG_NOSIGNAL) !=
                    static_cast<ssize_t>(request_.size()) ||
                !ReceiveAll(server_, received_.data(), received_.size()) ||
                ::send(server_, reply_.data(), reply_.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(reply_.size()) ||
                !ReceiveAll(client_, reply_.data(), reply_.size()))
                return -1;
            for (size_t at = 0; at < received_.size(); at += 4 + kHeader + kSegment)
                kept_.insert(kept_.end(), received_.begin() + static_cast<long>(at + 4 + kHeader + (at == 0 ? 10 : 0)),
                             received_.begin() +
                                 static_cast<long>(std::min(received_.size(), at + 4 + kHeader + kSegment)));
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    std::filesystem::path image_;
    size_t block_;
    int listener_ = -1;
    int client_ = -1;
    int server_ = -1;
    std::vector<uint8_t> kept_;
    std::vector<uint8_t> request_;
    std::vector<uint8_t> received_;
    std::vector<uint8_t> reply_ = std::vector<uint8_t>(4 + 20 + 8, 0);
};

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

// The project: nvrsim serving the NVR over loopback TCP, the hub logged in to it and the
// update window with the image checked.
class Upload {
public:
    Upload(const std::filesystem::path& folder, uint32_t block) : state_(Sample(block)), nvr_(state_), server_(nvr_)
    {
        const uint16_t port = server_.StartTcp(0);
        server_.StartUdp(port);
        CNVRCommand& hub = CNVRCommand::Instance();
        login_.password = state_.adminPassword;
        hub.Advise<CNVRIntraConnectNVRSink>(&login_);
        hub.Advise<CNVRIntraAuthPasswordSink>(&login_);
        intra_ = hub.ConnectByAddress(OwnLoopback(), port);
        platform::ProcessEventsUntil([&] { return login_.loggedIn; }, 5000);
        hub.AdoptUnicast(intra_, 1);
        intra_->SetPassword(state_.adminPassword);
        intra_->SetDeviceCode("DC123456");
        window_.Create(CDlgUpdateNVR::IDD, nullptr);
        std::wstring info;
        window_.CheckImage((folder / "vudo.nvr.image").wstring(), info);
    }
    ~Upload()
    {
        window_.DestroyWindow();
        CNVRCommand& hub = CNVRCommand::Instance();
        hub.Unadvise<CNVRIntraConnectNVRSink>(&login_);
        hub.Unadvise<CNVRIntraAuthPasswordSink>(&login_);
        hub.Stop();
    }

    // Seconds for one upload, pressed as Start; negative when the image was not written whole.
    double Run()
    {
        state_.settings.firmware.written.clear();
        const auto start = Clock::now();
        window_.Tree().GetTreeCtrl().SetCheck(window_.RowOf(intra_), TRUE);
        window_.SendMessage(WM_COMMAND, MAKEWPARAM(1429, BN_CLICKED), 0);
        platform::ProcessEventsUntil([&] { return !window_.IsBusy(); }, 600000);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return state_.settings.firmware.written.size() == kImageSize ? seconds : -1;
    }

private:
    static nvrsim::SimNvrState Sample(uint32_t block)
    {
        nvrsim::SimNvrState state = nvrsim::SimNvrState::Sample();
        state.settings.firmware.blockSize = block;
        return state;
    }

    nvrsim::SimNvrState state_;
    nvrsim::SimNvr nvr_;
    nvrsim::SimNvrServer server_;
    LogIn login_;
    CNVRCmdIntra* intra_ = nullptr;
    CDlgUpdateNVR window_{nullptr};
};

bool Measure(const std::filesystem::path& folder, uint32_t block, int runs, bool with_anchor)
{
    Upload upload(folder, block);
    BareCopy bare(folder / "vudo.nvr.image", block);
    std::vector<double> project;
    std::vector<double> anchor;
    for (int i = 0; i <= runs; ++i) {  // the first of each unmeasured
        const double p = upload.Run();
        const double a = with_anchor ? bare.Run() : 1;
        if (p < 0 || a < 0) {
            std::fprintf(stderr, "block %u: the %s broke off\n", block, p < 0 ? "upload" : "copy");
            return false;
        }
        if (i > 0) {
            project.push_back(p);
            anchor.push_back(a);
        }
    }
    const double p = bench::Median(project);
    if (with_anchor) {
        const double a = bench::Median(anchor);
        std::printf("%-8u %12.1f %12.1f %8.3f\n", block, p * 1000, a * 1000, p / a);
    } else {
        std::printf("%-8u %12.1f %12s %8s\n", block, p * 1000, "-", "-");
    }
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 7;
    platform::Application app(argc, argv, platform::Application::Kind::Windows);
    const std::filesystem::path folder = WriteImage();
    NetworkInit();
    const uint32_t address = OwnLoopback();
    NetworkSetBindAddress(address);
    platform::SetLocalIPv4AddressSource([address] { return std::vector<uint32_t>{address}; });
    std::printf("%-8s %12s %12s %8s\n", "block", "upload ms", "anchor ms", "ratio");
    const bool measured = Measure(folder, 1024, runs, true) && Measure(folder, 65535, runs, false);
    platform::ProcessEvents(0);
    platform::SetLocalIPv4AddressSource({});
    NetworkSetBindAddress(0);
    NetworkFini();
    std::filesystem::remove_all(folder);
    return measured ? 0 : 1;
}
