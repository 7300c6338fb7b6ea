#pragma once

// The directory-server facade: any number of sessions, numbered from 1 and never reused, and
// the media-connection listener they share. Session events become the caller's IDServerSink
// events; a session that failed, closed or was refused is dropped before its event is passed on.

#include "CDServerImp.h"
#include "CDServerMSConnection.h"
#include "IDServer.h"
#include "IServerConnectSink.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace ServerConn {

class CDServer : public IDServer, public IServerConnectSink {
public:
    explicit CDServer(IDServerSink* sink);
    ~CDServer() override;
    CDServer(const CDServer&) = delete;
    CDServer& operator=(const CDServer&) = delete;

    uint8_t GetServerHeaderVersion(uint32_t session) override;
    uint8_t GetServerHeaderValue(uint32_t session) override;
    const ConnectionEndpoint* GetEndpoint(uint32_t session) override;
    const ConnectionEndpoint* GetEndpointEx(uint32_t session) override;
    uint32_t Connect(const std::string& host, uint16_t port, const std::string& user, const std::string& password,
                     bool tryPort80, uint32_t mask) override;
    bool Logout(uint32_t session) override { return Disconnect(session); }
    bool ConfirmLogin(uint32_t session, bool accept) override;
    bool RequestDeviceList(uint32_t session) override;
    bool Request66(uint32_t session) override;
    bool Request32(uint32_t session, uint32_t type, const std::vector<std::string>& deviceIds) override;
    bool Request109(uint32_t session, const std::vector<uint32_t>& values) override;
    bool Request87(uint32_t session, const std::vector<std::string>& deviceIds) override;
    bool Request99(uint32_t session) override;
    bool Request101(uint32_t session) override;
    bool Disconnect(uint32_t session) override;

    uint32_t ConnectMediaServerB(const MSRouteRecordSingle& route, IDServerMSConnSink* sink,
                                 uint32_t methodMask) override;
    uint32_t ConnectMediaServerA(const MSRouteRecord& route, IDServerMSConnSink* sink, uint32_t methodMask) override;
    bool ReleaseMediaConnection(uint32_t handle) override;
    bool SetMediaConnectionValue(uint32_t handle, uint32_t milliseconds) override;
    uint16_t GetTcpPort() override;
    uint16_t GetUdpPort() override;
    INetAcceptor* GetUdpAcceptor() override;
    INetAcceptor* GetTcpAcceptor() override;

    void OnServerClose(int32_t id, int32_t reason) override;
    void OnServerConnect(int32_t id, int32_t result) override;
    void OnServerLoginInfo(int32_t id, int32_t code, const DServerLoginInfo* record) override;
    void OnServerLogin(int32_t, int32_t) override {}
    void OnServerVerify(int32_t id, uint32_t value, uint32_t kind, const char* text) override;

    CDServerMSConnection* Listener() { return m_pListener.get(); }
    // Drops every session and forgets every caller: the facade says nothing more, and waits
    // only to be freed.
    void Retire();

private:
    CDServerImp* Find(uint32_t session) const;
    // Deletes the session, or, when it is inside one of its own reports, lets it free itself
    // when that report has returned.
    void DropSession(uint32_t session);

    IDServerSink* m_pSink;
    uint32_t m_lastSession = 0;
    std::map<uint32_t, std::unique_ptr<CDServerImp>> m_sessions;
    std::unique_ptr<CDServerMSConnection> m_pListener;
    std::vector<uint32_t> m_localAddresses;
    DServerLoginInfo m_loginCopy;
};

}  // namespace ServerConn
