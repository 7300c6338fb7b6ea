#pragma once

// The listener for media connections that a media server or a relay opens towards the client:
// a TCP and a UDP port chosen at random (5000-14999), the callers' media-connection requests by
// handle, and the incoming connections waiting for the request their greeting names.

#include "IDServerMSConnection.h"
#include "platform/net/Network.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ServerConn {

// Makes the request object of a route; null (or an exception) refuses the route. The route
// variants are the default; an empty factory brings them back (on the facades' thread).
using DServerMSConnFactory = std::function<IDServerMSConnImp*(const DServerMSConnRequest& request)>;
void SetDServerMSConnFactory(DServerMSConnFactory factory);

constexpr uint16_t kListenerFirstPort = 5000;
constexpr uint16_t kListenerPortRange = 10000;
constexpr int kListenerBindTries = 25;
constexpr uint32_t kListenerSweepMs = 5000;
constexpr uint32_t kListenerIdleMs = 90000;
// Connections waiting for a greeting are capped, so that a flood cannot hold memory.
constexpr size_t kListenerMaxWaiting = 64;

class CDServerMSConnection : public IDServerMSConnection,
                             public INetConnectionSink,
                             public INetAcceptorSink,
                             public INetTimerSink,
                             public IDServerMSConnSink {
public:
    CDServerMSConnection();
    ~CDServerMSConnection() override;
    CDServerMSConnection(const CDServerMSConnection&) = delete;
    CDServerMSConnection& operator=(const CDServerMSConnection&) = delete;

    uint32_t ConnectMediaServerB(const MSRouteRecordSingle& route, IDServerMSConnSink* sink,
                                 uint32_t methodMask) override;
    uint32_t ConnectMediaServerA(const MSRouteRecord& route, IDServerMSConnSink* sink, uint32_t methodMask) override;
    bool ReleaseMediaConnection(uint32_t handle) override;
    bool SetMediaConnectionValue(uint32_t handle, uint32_t milliseconds) override;
    uint16_t GetTcpPort() override { return m_tcpPort; }
    uint16_t GetUdpPort() override { return m_udpPort; }
    INetAcceptor* GetUdpAcceptor() override { return m_pUdpAcceptor; }
    INetAcceptor* GetTcpAcceptor() override { return m_pTcpAcceptor; }

    int OnAccept(INetConnection* connection) override;
    int OnConnect(int, INetConnection*) override { return 0; }
    int OnClose(int reason, INetConnection* connection) override;
    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t* data, int length, INetConnection* connection) override;
    int OnTimer(uintptr_t parameter, INetTimer* timer) override;
    void OnMSConnection(uint32_t handle, INetConnection* first, INetConnection* second, uint32_t v1, uint32_t v2,
                        uint32_t v3, uint32_t v4, uint32_t v5, uint32_t v6) override;

    // The facade is going: finished requests are told to no one.
    void ForgetRequesters() { m_requesters.clear(); }

    // Incoming connections that no request has taken yet, and those of them that greeted.
    size_t WaitingCount() const { return m_accepted.size(); }
    size_t GreetedCount() const;

private:
    struct Waiting {
        uint32_t greetingValue = 0;
        uint32_t lastTick = 0;
        uint32_t cameraValue = 0;
        uint32_t singleValue = 0;  // nothing fills it: single-camera requests take no incoming connection
    };

    uint16_t BindRandomPort(INetAcceptor* acceptor);
    uint32_t AddRequest(const DServerMSConnRequest& request, IDServerMSConnSink* sink);
    void Sweep();
    static void CloseAndDestroy(INetConnection* connection);
    // Frees a request now, or after the report of a request that is running.
    void Drop(std::unique_ptr<IDServerMSConnImp> request);
    IDServerMSConnImp* Find(uint32_t handle) const;
    // By value: adopting the connection erases its entry.
    bool Offer(INetConnection* connection, Waiting waiting);

    uint32_t m_lastHandle = 0;
    uint16_t m_tcpPort = 0;
    uint16_t m_udpPort = 0;
    INetAcceptor* m_pTcpAcceptor = nullptr;
    INetAcceptor* m_pUdpAcceptor = nullptr;
    INetTimer* m_pTimer = nullptr;
    std::map<uint32_t, std::unique_ptr<IDServerMSConnImp>> m_pending;
    std::multimap<uint32_t, IDServerMSConnSink*> m_requesters;
    std::map<uint32_t, std::unique_ptr<IDServerMSConnImp>> m_finished;
    std::map<INetConnection*, Waiting> m_accepted;
    int m_reportDepth = 0;
    std::vector<std::unique_ptr<IDServerMSConnImp>> m_doomed;
};

}  // namespace ServerConn
