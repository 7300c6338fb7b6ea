#pragma once

#include "net/Network.h"
#include "traffic_wait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rivozor::test {

// Starts the network library on the test's thread, with acceptors bound to this process's own
// loopback address (the harness has the destination guard on).
class NetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the event loop until done() or the time-out; answers done().
    static bool WaitFor(const std::function<bool()>& done, uint32_t timeout_ms = 5000);
    static void RunPending();

    uint32_t bind_address_ = 0;
};

// Records every callback of the connections it serves; hooks let a test act inside them.
struct RecordingSink : INetConnectionSink, INetAcceptorSink {
    struct Message {
        INetConnection* connection;
        bool media;
        std::string bytes;
    };

    int OnConnect(int result, INetConnection* connection) override;
    int OnClose(int reason, INetConnection* connection) override;
    int OnReceiveMedia(const uint8_t* data, int length, INetConnection* connection) override;
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t* data, int length, INetConnection* connection) override;
    int OnAccept(INetConnection* connection) override;

    std::vector<int> connects;
    std::vector<int> closes;
    std::vector<Message> messages;
    std::vector<INetConnection*> accepted;

    std::function<void(INetConnection*)> on_close;
    std::function<void(INetConnection*)> on_message;
};

std::string Bytes(size_t length);

}  // namespace rivozor::test
