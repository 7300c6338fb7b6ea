/*
 * Builds a real TCP link inside one process: an acceptor, a client connected to it, and the
 * accepted end, whose incoming data is kept in m_received. The fixture is the sink for all three,
 * so the receive callbacks tell the two ends apart by comparing with m_pAccepted. SetUp and
 * WaitForMessages pump events until the state set by those callbacks satisfies them or the
 * time-out passes.
 */
#include "LoopbackPeer.h"

#include "platform/windows/event_loop.h"
#include "loopback.h"

namespace servermsg_test {

namespace {

void Destroy(INetConnection*& connection)
{
    if (connection == nullptr)
        return;
    connection->Close(0);
    NetworkDestroyConnection(connection);
    connection = nullptr;
}

}  // namespace

void LoopbackPeerTest::SetUp()
{
    const uint32_t address = rivozor::test::LoopbackAddressValue(0);
    NetworkSetBindAddress(address);
    NetworkInit();
    m_pAcceptor = CreateTcpMediaAcceptor(this);
    ASSERT_NE(m_pAcceptor, nullptr);
    const uint16_t port = m_pAcceptor->Listen(0, 0);
    ASSERT_NE(port, 0);
    m_pClient = CreateTcpCon(this);
    ASSERT_NE(m_pClient, nullptr);
    ASSERT_EQ(m_pClient->Connect(address, port, NET_MODE_TCP, 0), 0);
    // Both ends must be ready: OnConnect reports the client and OnAccept the peer, and a test
    // starting earlier could find m_pAccepted still null.
    ASSERT_TRUE(platform::ProcessEventsUntil([&] { return m_bConnected && m_pAccepted != nullptr; }, 5000));
}

void LoopbackPeerTest::TearDown()
{
    Destroy(m_pClient);
    Destroy(m_pAccepted);
    // gtest runs TearDown even after a fatal failure in SetUp, so the pointers may still be null
    // here.
    if (m_pAcceptor != nullptr) {
        m_pAcceptor->Close();
        NetworkDestroyAcceptor(m_pAcceptor);
    }
    NetworkFini();
    NetworkSetBindAddress(0);
}

bool LoopbackPeerTest::WaitForMessages(size_t count)
{
    return platform::ProcessEventsUntil([&] { return m_received.size() >= count; }, 5000);
}

int LoopbackPeerTest::OnConnect(int result, INetConnection*)
{
    m_bConnected = result == NET_CONNECT_OK;
    return 0;
}

int LoopbackPeerTest::OnClose(int, INetConnection*)
{
    return 0;
}

int LoopbackPeerTest::OnReceiveMedia(const uint8_t* data, int length, INetConnection* connection)
{
    if (connection == m_pAccepted)
        m_received.push_back({true, std::vector<uint8_t>(data, data + length)});
    return 0;
}

int LoopbackPeerTest::OnReceive(const uint8_t* data, int length, INetConnection* connection)
{
    if (connection == m_pAccepted)
        m_received.push_back({false, std::vector<uint8_t>(data, data + length)});
    return 0;
}

int LoopbackPeerTest::OnAccept(INetConnection* connection)
{
    m_pAccepted = connection;
    connection->SetSink(this);
    return 0;
}

}  // namespace servermsg_test
