/*
 * Sweeps the last octet of each local address's network. A worker thread paces the sweep by
 * posting step messages to a window, and whoever handles them calls ScanStep, which sends the
 * request from one socket per local address. Open comes first, then SetRequest, then StartThread;
 * a thread that has run to its end still counts as present until StopThread joins it.
 */
#include "CUdpScan.h"

#include "LocalAddress.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace CameraSearchMan {

namespace {

constexpr uint32_t kFinalHost = 500;  // a step that sends nothing
constexpr DWORD kPauseMs = 50;

}  // namespace

CUdpScan::~CUdpScan()
{
    StopThread();
}

bool CUdpScan::Open(uint16_t port)
{
    // Works once per object: count_ keeps its value even when every bind fails.
    if (thread_.joinable() || count_ > 0)
        return false;
    count_ = GetLocalAddressCount();
    if (count_ == 0)
        return false;
    port_ = port;
    bool any = false;
    for (uint32_t i = 0; i < count_; ++i) {
        addresses_.push_back(GetLocalAddress(i));
        sockets_.push_back(std::make_unique<CTsSocket>());
        sockets_.back()->SetNotify(window_, socketMessage_);
        // Open stands left of the || so that each address gets its socket even after one has
        // succeeded.
        any = sockets_.back()->Open(addresses_.back(), port) || any;
    }
    return any;
}

bool CUdpScan::SetRequest(const uint8_t* bytes, uint32_t length)
{
    if (thread_.joinable())
        return false;
    request_.clear();
    if (bytes != nullptr && length > 0)
        request_.assign(bytes, bytes + length);
    return true;
}

void CUdpScan::StartThread()
{
    if (thread_.joinable())
        return;
    stop_ = 0;
    {
        std::lock_guard lock(startLock_);
        // Holds the new thread in WaitForStart until thread_ has been assigned.
        started_ = false;
    }
    thread_ = std::thread([this] { Run(); });
    {
        std::lock_guard lock(startLock_);
        started_ = true;
    }
    startEvent_.notify_one();
}

void CUdpScan::StopThread()
{
    if (!thread_.joinable())
        return;
    stop_ = 1;
    {
        std::lock_guard lock(startLock_);
        // Opens the gate as well, so a thread still waiting for its start wakes up and can be
        // joined.
        started_ = true;
    }
    startEvent_.notify_one();
    // Can take about one pause of 50 ms. The thread posts its messages instead of sending them, so
    // it never waits for the window thread that may be blocked here.
    thread_.join();
}

void CUdpScan::WaitForStart()
{
    std::unique_lock lock(startLock_);
    startEvent_.wait(lock, [this] { return started_; });
}

void CUdpScan::Post(uint32_t percent, uint32_t host)
{
    PostMessageW(window_, stepMessage_, percent, static_cast<LPARAM>(host));
}

void CUdpScan::Run()
{
    WaitForStart();
    Post(0, 0);  // the subnet broadcast step
    for (uint32_t host = 1; host <= 254; ++host) {
        if (stop_)
            return;
        // Dividing by 260 keeps the last host below the end: 254 * 100 / 260 = 97. Only the final
        // step reports 100, which is what lets the search finish.
        Post(host * 100 / 260, host);
        if (stop_)
            return;
        // One pause for every two hosts: 127 pauses of 50 ms, so a full sweep takes at least 6.35
        // seconds.
        if (host % 2 == 0)
            Sleep(kPauseMs);
    }
    if (stop_)
        return;
    Sleep(kPauseMs);
    if (stop_)
        return;
    Post(100, kFinalHost);
}

int CUdpScan::ScanStep(uint32_t host)
{
    if (sockets_.empty() || request_.empty())
        return -1;
    int result = -1;
    for (uint32_t i = 0; i < count_; ++i) {
        uint32_t target;
        // Treats each network as 24 bits wide: for a local address ending in 23, host 0 gives the
        // broadcast ending in 255 and host 77 the one ending in 77.
        if (host == 0)
            target = addresses_[i] | 0xFF;
        else if (host <= 254)
            target = (addresses_[i] & 0xFFFFFF00u) | host;
        else
            return result;
        const int sent = sockets_[i]->SendTo(request_.data(), static_cast<int>(request_.size()), target, port_);
        if (sent >= 0)
            result = sent;
    }
    return result;
}

// Sends from every socket, as the code doesn't work out which interface reaches the address. The
// result is the last successful byte count, or -1 when all fail.
int CUdpScan::Send(const uint8_t* bytes, uint32_t length, uint32_t address, uint16_t port)
{
    if (sockets_.empty())
        return -1;
    int result = -1;
    for (auto& socket : sockets_) {
        const int sent = socket->SendTo(bytes, static_cast<int>(length), address, port);
        if (sent >= 0)
            result = sent;
    }
    return result;
}

bool CUdpScan::OwnsSocket(SOCKET s) const
{
    for (const auto& socket : sockets_)
        if (socket->GetHandle() == s)
            return true;
    return false;
}

}  // namespace CameraSearchMan
