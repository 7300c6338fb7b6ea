#pragma once

#include <cstdint>
#include <memory>

#include "CServerConnHelper.h"
#include "platform/net/Network.h"

class INVRCmdCommandSink;
class INVRCmdConnectSink;

// The unicast link of one endpoint to its NVR: TCP and UDP are tried at once and TCP is
// preferred. When UDP connects first, TCP gets as long again as UDP took, at least 1000 ms and
// at most 15000 ms; then the best connected candidate is kept and the others are closed.
class CNVRCmdConnect : public INetConnectionSink, public INetTimerSink {
public:
    explicit CNVRCmdConnect(INVRCmdConnectSink* owner);
    ~CNVRCmdConnect() override;
    CNVRCmdConnect(const CNVRCmdConnect&) = delete;
    CNVRCmdConnect& operator=(const CNVRCmdConnect&) = delete;

    // False when neither attempt could start; then no callback follows.
    bool Connect(uint32_t ipv4, uint16_t port);
    void SetCommandSink(INVRCmdCommandSink* sink) { commandSink_ = sink; }
    // The kept connection's send result, -1 without one.
    int Send(const uint8_t* bytes, uint32_t length);

    // The kind of the kept connection (1 TCP, 2 UDP), 0 while none is kept.
    int GetChosenKind() const { return chosenKind_; }

    // The grace period that a preferred connection gets when a less preferred one connected
    // after `elapsed` ms: as long again, at least 1000 ms and at most 15000 ms.
    static uint32_t GraceDeadline(uint32_t elapsed);

    int OnConnect(int result, INetConnection* connection) override;
    int OnClose(int reason, INetConnection* connection) override;
    int OnReceiveMedia(const uint8_t* data, int length, INetConnection* connection) override;
    int OnReserved(void* argument) override;
    int OnReceive(const uint8_t* data, int length, INetConnection* connection) override;
    int OnTimer(uintptr_t parameter, INetTimer* timer) override;

private:
    void Reset();
    // Keeps the best connected candidate when the preferred kind is connected; true when decided.
    bool DecideIfBestConnected();
    // Ends the race; the owner may destroy this connector in the call, so nothing follows it.
    void Complete(INetConnection* connection, int kind);

    INVRCmdConnectSink* owner_;
    INVRCmdCommandSink* commandSink_ = nullptr;
    INetConnection* chosen_ = nullptr;
    int chosenKind_ = 0;
    std::unique_ptr<TServerCmd::CServerConnHelper> helper_;
    INetTimer* timer_ = nullptr;
};
