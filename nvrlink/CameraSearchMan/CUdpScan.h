#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "CTsSocket.h"
#include "platform/core/win32_types.h"

namespace CameraSearchMan {

// The unicast sweep of each local /24: one socket per local address, and a thread that only
// paces the sweep by posting step messages (wParam percent, lParam host) to the search's window,
// two hosts every 50 ms; the search sends each step from the UI thread with ScanStep.
class CUdpScan {
public:
    CUdpScan() = default;
    ~CUdpScan();
    CUdpScan(const CUdpScan&) = delete;
    CUdpScan& operator=(const CUdpScan&) = delete;

    void SetNotify(HWND window, UINT socketMessage, UINT stepMessage)
    {
        window_ = window;
        socketMessage_ = socketMessage;
        stepMessage_ = stepMessage;
    }
    // True when at least one socket opened; false while the thread runs or when opened already.
    bool Open(uint16_t port);
    // False while the thread runs; no bytes (or length 0) keeps no request.
    bool SetRequest(const uint8_t* bytes, uint32_t length);
    void StartThread();
    void StopThread();
    // Host 0: each subnet's .255; 1..254: that host; any other: nothing. The last non-negative
    // send result, or -1.
    int ScanStep(uint32_t host);
    int Send(const uint8_t* bytes, uint32_t length, uint32_t address, uint16_t port);
    bool OwnsSocket(SOCKET s) const;
    bool ThreadRunning() const { return thread_.joinable(); }

private:
    void Run();
    void Post(uint32_t percent, uint32_t host);
    void WaitForStart();

    std::thread thread_;
    std::atomic<uint32_t> stop_{0};
    std::mutex startLock_;
    std::condition_variable startEvent_;
    bool started_ = false;
    uint16_t port_ = 0;
    std::vector<uint8_t> request_;
    std::vector<std::unique_ptr<CTsSocket>> sockets_;
    std::vector<uint32_t> addresses_;
    uint32_t count_ = 0;
    HWND window_ = nullptr;
    UINT socketMessage_ = 0;
    UINT stepMessage_ = 0;
};

}  // namespace CameraSearchMan
