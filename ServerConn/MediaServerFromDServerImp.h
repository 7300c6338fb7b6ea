#pragma once

// A media-server session reached through a directory server: the directory server's listener
// races and logs in the command connection (sometimes with a spare), in the direct-and-relay
// form on two routes at once; each camera's media connection is raced straight to the media
// server's addresses.

#include "CServerConnHelper.h"
#include "DServerRecords.h"
#include "IDServerMSConnection.h"
#include "MediaServerImp.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ServerConn {
class IDServer;
}

// What a camera's media race needs of its session: the account, and where the result goes.
class IMediaRaceOwner {
public:
    virtual std::string GetUser() = 0;
    virtual std::string GetPassword() = 0;
    // The winner (null on failure), its transport, candidate flags (LAN byte in the low byte),
    // the open's flag B and the login value.
    virtual void OnMediaRaceResult(uint32_t camera, INetConnection* connection, uint8_t transport, uint32_t flags,
                                   uint8_t flagB, uint32_t loginValue) = 0;

protected:
    ~IMediaRaceOwner() = default;
};

class CMediaServerFromDServerImp : public CMediaServerImp,
                                   public ServerConn::IDServerMSConnSink,
                                   public IMediaRaceOwner {
public:
    static constexpr uint32_t kRequest37Ms = 60000;
    static constexpr uint32_t kDecideMs = 1000;

    // The time the direct route still gets once the relay is ready: `took` is how long the relay
    // needed to log in, `elapsed` the time since the relay started.
    static uint32_t DirectRouteGrace(uint32_t took, uint32_t elapsed);

    // Automatic, direct-and-relay and single-camera forms; each throws the library's exceptions.
    CMediaServerFromDServerImp(const MSConnectionContext& context, const ServerConn::MSRouteRecord& route,
                               ServerConn::IDServer* server, uint32_t mask);
    CMediaServerFromDServerImp(const MSConnectionContext& context, const ServerConn::MSRouteRecordDirectRelay& route,
                               ServerConn::IDServer* server, uint32_t mask);
    CMediaServerFromDServerImp(const MSConnectionContext& context, const ServerConn::MSRouteRecordSingle& route,
                               ServerConn::IDServer* server, uint32_t mask);
    ~CMediaServerFromDServerImp() override;

    int OnConnect(int, INetConnection*) override { return 0; }
    uint32_t GetConnectKind() override { return m_routeKind; }
    bool OpenMediaConnection(uint32_t camera, uint8_t transport, uint8_t flag) override;
    bool CloseMediaConnection(uint32_t camera) override;
    bool KeepMediaConnection(uint32_t camera, INetConnection* connection, bool loggedIn, uint32_t value) override;
    bool IsSessionConnection(INetConnection* connection) override;
    void OnCloseAll() override;
    uint8_t GetClientType() override { return 1; }
    uint32_t GetSessionValue() override { return m_sessionValue; }
    void OnReply38(uint32_t value, int32_t result) override;
    std::string GetUser() override { return m_user; }
    std::string GetPassword() override { return m_password; }
    bool SetPassword(const char*) override { return false; }
    virtual uint32_t GetMediaServerId() { return m_mediaServerId; }

    void OnMSConnection(uint32_t handle, INetConnection* first, INetConnection* second, uint32_t loginAtOnce,
                        uint32_t lanByte, uint32_t reportByte, uint32_t version, uint32_t serverKind,
                        uint32_t confirmTick) override;
    // A camera's media race ended: the winner, or null.
    void OnMediaRaceResult(uint32_t camera, INetConnection* connection, uint8_t transport, uint32_t flags,
                           uint8_t flagB, uint32_t loginValue) override;
    // A connection held for the session (spare, or a route's undecided result) closed.
    void OnHeldConnectionClosed(INetConnection* connection, int reason);

    class CNCSink;

private:
    class CConnectSink;
    struct RouteBlock {
        bool active = false;
        bool answered = false;
        bool ok = false;
        uint32_t startTick = 0;
        uint32_t confirmTick = 0;
        uint32_t answerTick = 0;
        INetConnection* first = nullptr;
        INetConnection* second = nullptr;
        uint8_t loginAtOnce = 0;
        uint8_t lanByte = 0;
        uint8_t reportByte = 0;
        uint16_t version = 0xFFFF;
        uint32_t serverKind = 0;
        uint32_t routeKind = 0;
        std::string user;
        std::string password;
    };

    // A timer of the session's own, calling back one of its operations.
    class CTimerHook final : public INetTimerSink {
    public:
        CTimerHook(CMediaServerFromDServerImp* owner, void (CMediaServerFromDServerImp::*action)())
            : m_owner(owner), m_action(action)
        {
        }
        int OnTimer(uintptr_t, INetTimer*) override;

    private:
        CMediaServerFromDServerImp* m_owner;
        void (CMediaServerFromDServerImp::*m_action)();
    };

    void FindListener(ServerConn::IDServer* server);
    void Finish(const ServerConn::MSAddressRecord& address, const ServerConn::ClientNetRecord& client);
    void Decide();
    void Take(RouteBlock& block, uint32_t handle, CNCSink* sink);
    void TakeConnections(INetConnection* first, INetConnection* second, uint8_t lanByte, uint8_t reportByte,
                         uint16_t version, uint32_t serverKind);
    void UseSpare();
    void OnRequest37Timeout();
    void CloseRouteConnections();

    std::string m_user;
    std::string m_password;
    RouteBlock m_direct;
    RouteBlock m_relay;
    uint32_t m_routeKind = 1;
    std::set<uint32_t> m_cameras;
    uint32_t m_firstCamera = 0;
    uint32_t m_mediaServerId = 0;
    uint32_t m_sessionValue = 0;
    ServerConn::IDServerMSConnection* m_pmsconn = nullptr;
    INetConnection* m_spare = nullptr;      // free spare
    INetConnection* m_spareIdentity = nullptr;
    bool m_spareLoggedIn = false;
    uint32_t m_spareLoginValue = 0;
    uint8_t m_commandFlagA = 0;
    uint8_t m_spareFlagA = 0;
    bool m_waiting38 = false;
    CTimerHook m_request37Hook{this, &CMediaServerFromDServerImp::OnRequest37Timeout};
    CTimerHook m_decisionHook{this, &CMediaServerFromDServerImp::Decide};
    INetTimer* m_request37Timer = nullptr;
    INetTimer* m_decisionTimer = nullptr;
    std::shared_ptr<CNCSink> m_autoSink;
    std::shared_ptr<CNCSink> m_directSink;
    std::shared_ptr<CNCSink> m_relaySink;
    CNCSink* m_currentSink = nullptr;
    uint32_t m_handleAuto = 0;
    uint32_t m_handleDirect = 0;
    uint32_t m_handleRelay = 0;
    uint32_t m_currentHandle = 0;
    std::unique_ptr<CConnectSink> m_connectSink;
};

// Races one camera's media connection over the candidate endpoints of one route's address
// record, logging in on each with the camera key, and hands the winner to its owner.
class CMediaServerFromDServerImp::CNCSink : public INetConnectionSink,
                                            public INetTimerSink,
                                            public IMediaServerComposeSink {
public:
    struct MediaCandidate {
        uint32_t address = 0;
        uint16_t port = 0;
        uint16_t transport = 0; // 1 TCP, 2 UDP
        uint8_t lan = 0;
        uint8_t plain = 0;
    };

    CNCSink(IMediaRaceOwner* owner, const ServerConn::MSAddressRecord& address,
            const ServerConn::ClientNetRecord& client, uint32_t mask);
    ~CNCSink() override;
    CNCSink(const CNCSink&) = delete;
    CNCSink& operator=(const CNCSink&) = delete;

    bool StartMediaRace(uint32_t camera, uint8_t transport, uint8_t flagB);
    void FinishMediaRace(uint32_t camera);
    void CancelAllMediaRaces();
    // The owner is going away: nothing is reported any more.
    void Shutdown() { m_owner = nullptr; }
    const std::vector<MediaCandidate>& UdpList() const { return m_udpList; }
    const std::vector<MediaCandidate>& TcpList() const { return m_tcpList; }
    uint32_t Deadline(uint32_t camera) const;
    // The candidate connections of a camera's race.
    std::vector<INetConnection*> RaceConnections(uint32_t camera) const;

    int OnConnect(int result, INetConnection* connection) override;
    int OnClose(int reason, INetConnection* connection) override;
    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t* data, int length, INetConnection* connection) override;
    int OnTimer(uintptr_t parameter, INetTimer* timer) override;
    void OnComposedMessage(const ServerConn::PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                           INetConnection* connection) override;

private:
    struct Record {
        uint32_t camera = 0;
        MediaCandidate candidate;
        std::unique_ptr<CMediaServerCompose> compose;
        uint32_t loginValue = 0;
        uint32_t tick = 0;
        uint32_t window = 0;
    };
    struct Race {
        std::unique_ptr<ServerConn::CServerConnHelper> set;
        uint8_t flagB = 0;
    };

    void BuildCandidateLists(const ServerConn::MSAddressRecord& address, const ServerConn::ClientNetRecord& client);
    bool Allowed(const MediaCandidate& candidate) const;
    void Decide(uint32_t camera);
    void OnCandidateFailed(INetConnection* connection);
    void DropRecord(INetConnection* connection);
    void Report(uint32_t camera, INetConnection* connection, const Record* record, uint8_t flagB);

    IMediaRaceOwner* m_owner;
    uint32_t m_mask;
    std::vector<MediaCandidate> m_udpList;
    std::vector<MediaCandidate> m_tcpList;
    std::map<INetConnection*, Record> m_records;
    std::map<uint32_t, Race> m_races;
    INetTimer* m_timer = nullptr;
    std::vector<std::unique_ptr<CMediaServerCompose>> m_spentComposes;
};
