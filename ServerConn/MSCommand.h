/*
 * Declares the command channel as a thin layer over the media server, with no connection table of
 * its own. Its only state is two borrowed pointers: the server, used to find, add and remove
 * connections, and the caller's sink. Clearing the sink is a one-way step for teardown, as no
 * method here sets it again.
 */
#pragma once

#include "IMSCommand.h"

// Forward declarations suffice because this header uses both classes only by pointer or reference;
// the source file includes their full definitions.
class CMediaServer;
class CMediaServerImp;

// The command channel: forwards each request to the connection its id names.
class CMSCommand : public IMSCommand {
public:
    // Only stores the pointers and calls nothing, so it can run while the server is still being
    // constructed.
    CMSCommand(CMediaServer* server, IMSCommandSink* sink) : m_pServer(server), m_pSink(sink) {}

    uint16_t GetProtocolVersion(int32_t id) override;
    uint32_t GetServerType(int32_t id) override;
    uint32_t GetConnectKind(int32_t id) override;
    const ServerConn::ConnectionEndpoint* GetCommandEndpoint(int32_t id) override;
    const ServerConn::ConnectionEndpoint* GetCommandEndpointEx(int32_t id) override;
    bool SetPassword(int32_t id, const char* password) override;
    // The three connect operations that take a route differ just in its record type and share one
    // private template. Each returns 0 for a null route.
    int32_t ConnectFromDServer(const ServerConn::MSRouteRecordSingle* route, ServerConn::IDServer* server,
                               uint32_t methodMask) override;
    int32_t ConnectFromDServerDirectRelay(const ServerConn::MSRouteRecordDirectRelay* route,
                                          ServerConn::IDServer* server, uint32_t methodMask) override;
    int32_t ConnectFromDServerAuto(const ServerConn::MSRouteRecord* route, ServerConn::IDServer* server,
                                   uint32_t methodMask) override;
    int32_t Connect(const MSLoginParam& login, uint8_t tryPort80, uint8_t loginByte, uint32_t mask) override;
    bool Disconnect(int32_t id) override;
    bool RequestCameraList(int32_t id) override;
    bool RequestQuality(int32_t id, uint32_t camera) override;
    bool RequestRecordQuality(int32_t id, uint32_t camera) override;
    bool RequestRecTime(int32_t id, uint32_t count, const uint32_t* cameras) override;
    bool RequestRecDate(int32_t id, uint32_t camera) override;
    bool RequestRecHour(int32_t id, uint32_t camera, uint32_t day, uint32_t value) override;
    bool RequestRecMinu(int32_t id, uint32_t camera, uint32_t day, int32_t hour, uint32_t value) override;
    bool Request102(int32_t id, uint8_t value) override;
    bool RequestMSExInfo(int32_t id, uint32_t count, const uint32_t* cameras) override;
    bool Request106(int32_t id, uint32_t value) override;
    bool Request43(int32_t id, uint32_t count, const ServerConn::MSPair* records) override;
    bool RequestUpdateImage(int32_t id, uint32_t camera, uint32_t mode, const MSImageSourceRecord& source) override;
    bool RequestPresetSchedule(int32_t id, uint32_t camera, const ServerConn::MSPresetSchedule& schedule) override;
    bool RequestMSDeviceInfo(int32_t id) override;
    bool RequestRedebugInfo(int32_t id, uint32_t camera) override;
    // Returns null if none was supplied or once ForgetSink has run, so test the result at each use
    // instead of caching it.
    IMSCommandSink* GetSink() override { return m_pSink; }
    // The facade is going: nothing more reaches the caller.
    void ForgetSink() { m_pSink = nullptr; }

private:
    // Both templates are defined in the source file, so they can be used only from there; a call
    // from another source file would not link.
    template <class Call>
    bool Forward(int32_t id, Call&& call);
    template <class Route>
    int32_t ConnectThroughDServer(const Route* route, ServerConn::IDServer* server, uint32_t mask);

    // Not owned, and used without a null check, so it must be valid for as long as this channel is
    // called.
    CMediaServer* m_pServer;
    IMSCommandSink* m_pSink;
};
