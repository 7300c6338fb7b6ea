#pragma once

// A peer on this process's own loopback address that records every message it receives,
// with a client connection of the network library connected to it. The codecs under test send
// through that client exactly as the server connections do.

#include "net/Network.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace servermsg_test {

class LoopbackPeerTest : public ::testing::Test, protected INetConnectionSink, protected INetAcceptorSink {
protected:
    struct Received {
        bool media;
        std::vector<uint8_t> bytes;
    };

    void SetUp() override;
    void TearDown() override;

    // Waits until the peer holds `count` messages; false on time-out.
    bool WaitForMessages(size_t count);

    INetConnection* m_pClient = nullptr;
    std::vector<Received> m_received;

private:
    int OnConnect(int result, INetConnection* connection) override;
    int OnClose(int reason, INetConnection* connection) override;
    int OnReceiveMedia(const uint8_t* data, int length, INetConnection* connection) override;
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t* data, int length, INetConnection* connection) override;
    int OnAccept(INetConnection* connection) override;

    INetAcceptor* m_pAcceptor = nullptr;
    INetConnection* m_pAccepted = nullptr;
    bool m_bConnected = false;
};

}  // namespace servermsg_test
