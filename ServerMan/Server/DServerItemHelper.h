#pragma once

#include "Server/ServerTimerPtr.h"

#include "ServerConn/IDServer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ServerMan {

class CCameraItemDServer2;
class CDServerItem2;
class CMediaServerItem;
class CMediaServerItemDServer;
class IServerItem;
class IServerManInstImpSink;
struct ServerLoginParam;

// The second session of a directory-server account, for the media of its cameras: connects on
// demand, asks where each waiting camera's stream can be had (batched by media kind), retries
// after failures and ends the session after five idle minutes.
class CDServerItemHelper final : public IServerTimerSink {
public:
    CDServerItemHelper(CDServerItem2* owner, ServerConn::IDServer* server, const ServerLoginParam& login,
                       bool tryPort80);
    ~CDServerItemHelper();
    CDServerItemHelper(const CDServerItemHelper&) = delete;
    CDServerItemHelper& operator=(const CDServerItemHelper&) = delete;

    void RequestMedia(CCameraItemDServer2* camera);
    void ReleaseMedia(std::uint32_t number);
    void ForgetCamera(std::uint32_t number);
    // A media server of the account waits for its route (request 109), keyed by its id on the
    // directory server.
    void RequestServerParam(CMediaServerItem* server);
    void ForgetServerParam(std::uint32_t id);
    void SetPassword(const wchar_t* password);
    void ApplyAlarmFlag();
    void ApplyAlarmList();
    // A media connection failed (reason 4) or closed (reason 2): its cameras wait again, and it
    // is freed once the event that reported it has returned.
    void OnRouteLost(CMediaServerItemDServer* route, std::uint32_t reason);
    const IServerItem& Owner() const;
    IServerManInstImpSink& Events() const;
    std::size_t RouteCount() const { return routes_.size(); }

    // Events of the helper's session.
    void OnConnect(std::uint32_t session, int result);
    void OnLogin(std::uint32_t session, int code);
    void OnClose(std::uint32_t session, int reason);
    void OnVerify(std::uint32_t session);
    void OnReply35(std::uint32_t session, int code, std::uint32_t type, std::uint32_t count,
                   const ServerConn::MSRouteRecord* routes);
    void OnReply122(std::uint32_t session, int code, std::uint32_t type, std::uint32_t count,
                    const ServerConn::MSRouteRecordDirectRelay* routes);
    void OnReply118(std::uint32_t session, int code, std::uint32_t type, std::uint32_t count,
                    const ServerConn::DServerStatusRecord* entries);
    void OnReply110(std::uint32_t session, int code, std::uint32_t count, const ServerConn::MSRouteRecordSingle* routes);
    void OnReply88(std::uint32_t session, int code, std::uint32_t count, const ServerConn::DServerFlagRecord* entries);

    void OnServerTimer(IServerTimer* timer, uint32_t param) override;

    std::uint32_t Session() const { return session_; }
    std::size_t PendingServerCount() const { return pendingServers_.size(); }
    std::size_t RequestedServerCount() const { return requestedServers_.size(); }

private:
    using CameraMap = std::map<std::uint32_t, CCameraItemDServer2*>;
    using ServerMap = std::map<std::uint32_t, CMediaServerItem*>;

    bool SomethingPending() const { return !pending_.empty() || !pendingServers_.empty(); }

    void Connect();
    void ResetSession();
    void SendRequests();
    void StopAll();
    void ArmRetry(std::uint32_t ms);
    void RestartIdle();
    template <class Route>
    void TakeRoute(std::uint32_t type, const Route& route, const std::vector<std::uint32_t>& numbers);
    void DropRoute(CMediaServerItemDServer* route);

    CDServerItem2* owner_;
    ServerConn::IDServer* server_;
    struct RouteEntry {
        std::unique_ptr<CMediaServerItemDServer> object;
        std::set<std::uint32_t> cameras;
    };

    CameraMap attached_;
    CameraMap pending_;
    CameraMap requested_;
    std::map<std::uint32_t, std::vector<CMediaServerItemDServer*>> routesByCamera_;
    std::map<CMediaServerItemDServer*, RouteEntry> routes_;
    std::vector<std::unique_ptr<CMediaServerItemDServer>> lost_;
    ServerMap pendingServers_;
    ServerMap requestedServers_;
    std::wstring host_;
    std::uint16_t port_;
    std::wstring user_;
    std::wstring password_;
    bool tryPort80_;
    std::uint32_t session_ = 0;
    bool loggedIn_ = false;
    ServerTimerPtr sendTimer_{this};
    ServerTimerPtr retryTimer_{this};
    ServerTimerPtr idleTimer_{this};
    ServerTimerPtr mediaCheckTimer_{this};
    ServerTimerPtr reapTimer_{this};
};

// The request-32 type of a camera's media kind, and whether a route of a given type serves a kind.
std::uint32_t RouteTypeOfKind(std::uint32_t kind);
bool RouteTypeAccepts(std::uint32_t type, std::uint32_t kind);

} // namespace ServerMan
