#pragma once

// Media connections that a media server (or a relay) opens towards the client: the listener's
// interface, the requests it holds and the events of finished requests.

#include "platform/net/Network.h"

#include <cstdint>

namespace ServerConn {

struct MSRouteRecord;
struct MSRouteRecordSingle;

class IDServerMSConnSink {
public:
    // A request has finished: its connections (either may be null) and six further values.
    virtual void OnMSConnection(uint32_t handle, INetConnection* first, INetConnection* second, uint32_t v1,
                                uint32_t v2, uint32_t v3, uint32_t v4, uint32_t v5, uint32_t v6) = 0;
    virtual ~IDServerMSConnSink() = default;
};

class IDServerMSConnection {
public:
    // The single-camera and the multi-camera request; a handle, 0 on failure.
    virtual uint32_t ConnectMediaServerB(const MSRouteRecordSingle& route, IDServerMSConnSink* sink,
                                         uint32_t methodMask) = 0;
    virtual uint32_t ConnectMediaServerA(const MSRouteRecord& route, IDServerMSConnSink* sink,
                                         uint32_t methodMask) = 0;
    virtual bool ReleaseMediaConnection(uint32_t handle) = 0;
    virtual bool SetMediaConnectionValue(uint32_t handle, uint32_t milliseconds) = 0;
    virtual uint16_t GetTcpPort() = 0;
    virtual uint16_t GetUdpPort() = 0;
    virtual INetAcceptor* GetUdpAcceptor() = 0;
    virtual INetAcceptor* GetTcpAcceptor() = 0;
    virtual ~IDServerMSConnection() = default;
};

// One media-connection request as the listener holds it. The route variants implement it.
class IDServerMSConnImp {
public:
    virtual bool AcceptsListedCamera(uint32_t camera) = 0;
    virtual bool AcceptsSingleCamera(uint32_t camera) = 0;
    // The request takes over the connection (its sink, its closing).
    virtual void AdoptIncomingConnection(INetConnection* connection, uint32_t greetingValue) = 0;
    virtual void SetDeadline(uint32_t milliseconds) = 0;
    virtual ~IDServerMSConnImp() = default;
};

class CDServerMSConnection;

// Makes the request for a route: exactly one of the two route records is given. Throws (or
// returns null) when the route cannot be served.
struct DServerMSConnRequest {
    uint32_t handle = 0;
    IDServerMSConnSink* listenerSink = nullptr;
    CDServerMSConnection* listener = nullptr;
    const MSRouteRecord* route = nullptr;
    const MSRouteRecordSingle* single = nullptr;
    uint32_t methodMask = 0;
};

}  // namespace ServerConn
