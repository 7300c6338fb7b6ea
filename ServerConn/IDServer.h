#pragma once

// The directory-server facade as its callers see it: sessions opened by address and account,
// directory requests, the media-connection listener, and the events that come back.

#include "ConnectionEndpoint.h"
#include "DServerRecords.h"
#include "IDServerMSConnection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ServerConn {

// Events of one facade; `session` is the number Connect returned. Reply events carry code 0
// for a decoded reply (possibly an empty list) or the reply's failure code; a failure and an
// empty list both pass zeros and null.
class IDServerSink {
public:
    virtual void OnConnect(uint32_t session, int result) = 0;
    virtual void OnLogin(uint32_t session, int code, const DServerLoginInfo* info) = 0;
    virtual void OnClose(uint32_t session, int reason) = 0;
    virtual void OnVerify(uint32_t session, uint32_t value, uint16_t kind, const std::string& text) = 0;
    virtual void OnDeviceList(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                              const DServerDeviceRecord* entries) = 0;
    virtual void OnReply67(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                           const DServerReply67Record* entries) = 0;
    virtual void OnReply35(uint32_t session, int code, uint32_t type, uint32_t total, uint32_t start, uint32_t count,
                           const MSRouteRecord* routes) = 0;
    virtual void OnReply122(uint32_t session, int code, uint32_t type, uint32_t total, uint32_t start,
                            uint32_t count, const MSRouteRecordDirectRelay* routes) = 0;
    virtual void OnReply118(uint32_t session, int code, uint32_t type, uint32_t count,
                            const DServerStatusRecord* entries) = 0;
    virtual void OnReply110(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                            const MSRouteRecordSingle* routes) = 0;
    virtual void OnReply88(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                           const DServerFlagRecord* entries) = 0;
    virtual void OnReply100(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                            const DServerReply100Record* entries, const uint32_t* values) = 0;
    virtual void OnReply102(uint32_t session, int code, uint32_t total, uint32_t start, uint32_t count,
                            const DServerReply102Record* entries) = 0;
    virtual ~IDServerSink() = default;
};

// A session that does not exist makes an operation answer 255, null, false or 0.
class IDServer : public IDServerMSConnection {
public:
    virtual uint8_t GetServerHeaderVersion(uint32_t session) = 0;
    virtual uint8_t GetServerHeaderValue(uint32_t session) = 0;
    virtual const ConnectionEndpoint* GetEndpoint(uint32_t session) = 0;
    virtual const ConnectionEndpoint* GetEndpointEx(uint32_t session) = 0;
    // host: a dotted IPv4 address; mask: 0x80 TCP, 0x100 UDP, 0x200 TCP to port 80, 0 all.
    // The session number, 0 when nothing could be started.
    virtual uint32_t Connect(const std::string& host, uint16_t port, const std::string& user,
                             const std::string& password, bool tryPort80, uint32_t mask) = 0;
    virtual bool Logout(uint32_t session) = 0;
    virtual bool ConfirmLogin(uint32_t session, bool accept) = 0;
    virtual bool RequestDeviceList(uint32_t session) = 0;
    virtual bool Request66(uint32_t session) = 0;
    virtual bool Request32(uint32_t session, uint32_t type, const std::vector<std::string>& deviceIds) = 0;
    virtual bool Request109(uint32_t session, const std::vector<uint32_t>& values) = 0;
    virtual bool Request87(uint32_t session, const std::vector<std::string>& deviceIds) = 0;
    virtual bool Request99(uint32_t session) = 0;
    virtual bool Request101(uint32_t session) = 0;
    virtual bool Disconnect(uint32_t session) = 0;
    ~IDServer() override = default;
};

IDServer* CreateDServer(IDServerSink* sink);
// False when the object is not one that CreateDServer made. May be called from inside one of
// the facade's own events, its listener's too: the facade then says nothing more and is freed
// once that event has returned.
bool DestroyDServer(IDServer* server);

}  // namespace ServerConn
