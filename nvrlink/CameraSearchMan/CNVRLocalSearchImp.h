#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CTsSocket.h"
#include "CUdpScan.h"
#include "platform/core/win32_types.h"

namespace CameraSearchMan {

class INVRLocalSearchImpSink;

// The window side of the search: a hidden window that receives timer, socket and sweep events
// on the creating thread, the multicast sockets (one per local address), the sweep, and the
// parser of search answers. Construction throws when the search cannot work here.
class CNVRLocalSearchImp {
public:
    static constexpr UINT kSocketMessage = 0x8001;
    static constexpr UINT kSweepMessage = 0x8002;

    explicit CNVRLocalSearchImp(INVRLocalSearchImpSink* sink);
    ~CNVRLocalSearchImp();
    CNVRLocalSearchImp(const CNVRLocalSearchImp&) = delete;
    CNVRLocalSearchImp& operator=(const CNVRLocalSearchImp&) = delete;

    void Start(uint32_t mode);
    void Stop();
    int32_t Send(const uint8_t* data, int32_t length, uint32_t ip, int32_t port, uint32_t flags);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void Release();
    void OnTimer(UINT_PTR id);
    void OnSocketEvent(SOCKET s, WORD event);
    void OnSweepStep(uint32_t percent, uint32_t host);
    void OnDatagram(const uint8_t* data, uint32_t length, uint32_t ip, uint16_t port, SOCKET s);
    bool ParseReply(const uint8_t* data, uint32_t length, uint32_t ip, uint16_t port, int32_t kind);
    void EndCheck();
    void SendRequest();
    void StartSweep();
    bool IsMulticastSocket(SOCKET s) const;

    HWND window_ = nullptr;
    uint32_t addressCount_ = 0;
    uint32_t clientID_ = 0;
    std::unique_ptr<CUdpScan> sweep_;
    std::vector<std::unique_ptr<CTsSocket>> sockets_;
    std::vector<uint8_t> buffer_;
    INVRLocalSearchImpSink* sink_;
    uint32_t progress_ = 0;
    bool multicastReady_ = false;
    bool sweepReady_ = false;
    uint32_t mode_ = 0;
};

}  // namespace CameraSearchMan
