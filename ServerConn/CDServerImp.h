#pragma once

// One session with a directory server: races its candidate connections (UDP tied to the
// media listener, plain UDP, TCP, TCP to port 80; UDP preferred), logs in by challenge and
// triple DES, announces the client's addresses and listener ports, sends the directory
// requests and hands every reply to the reply handlers.

#include "CandidateRace.h"
#include "ConnectionEndpoint.h"
#include "DServerRecords.h"
#include "PacketHeader5A.h"
#include "IServerConnectSink.h"
#include "platform/net/Network.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ServerConn {

class IDServerSink;

struct DServerConnectParams {
    uint32_t session = 0;
    std::string host;  // dotted IPv4
    uint16_t port = 0;
    std::string user;
    std::string password;
    bool tryPort80 = false;
    uint16_t listenerTcpPort = 0;
    uint16_t listenerUdpPort = 0;
    INetAcceptor* listenerUdpAcceptor = nullptr;
    std::vector<uint32_t> localAddresses;  // host order
    IServerConnectSink* connectSink = nullptr;
    IDServerSink* sink = nullptr;
    uint32_t mask = 0;  // 0x80 TCP, 0x100 UDP, 0x200 TCP to port 80, 0 all
};

enum DServerCandidateKind : int {
    kDSCandidateListenerUdp = 1,
    kDSCandidateUdp = 2,
    kDSCandidateTcp = 3,
    kDSCandidatePort80 = 4,
};

// Log-in codes of OnServerLoginInfo.
enum DServerLoginCode : int {
    kDSLoginOk = 0,
    kDSLoginNoAccount = 2,  // also a user name over 20 bytes
    kDSLoginWrongPassword = 3,
    kDSLoginFailed = 4,  // unreadable, refused otherwise, or no result in time
    kDSLoginRefusedByCaller = 8,
    kDSLoginResult26 = 9,
    kDSLoginResult27 = 10,
};

constexpr uint32_t kDSRacePresetDeadline = 90000;
constexpr uint32_t kDSTcpGraceFloor = 15000;
// No log-in result this long after the hello ends the session with code 4: over UDP nothing
// else would ever tell of a lost server.
constexpr uint32_t kDSLoginTimeout = 60000;

class CDServerImp : public INetConnectionSink, public INetTimerSink {
public:
    // Throws ipzero_exception for a host that is not a dotted address, connnull_exception when
    // no candidate could be started.
    explicit CDServerImp(const DServerConnectParams& params);
    ~CDServerImp() override;
    CDServerImp(const CDServerImp&) = delete;
    CDServerImp& operator=(const CDServerImp&) = delete;

    uint8_t GetServerHeaderVersion() const { return m_headerVersion; }
    uint8_t GetServerHeaderValue() const { return m_headerValue; }
    const ConnectionEndpoint* GetEndpoint();
    const ConnectionEndpoint* GetEndpointEx();
    bool ConfirmLogin(bool accept);

    // Sent whenever the race is won (also before the log-in has finished); false before.
    bool RequestDeviceList();
    bool Request66();
    bool Request32(uint32_t type, const std::vector<std::string>& deviceIds);
    bool Request109(const std::vector<uint32_t>& values);
    bool Request87(const std::vector<std::string>& deviceIds);
    bool Request99();
    bool Request101();

    int OnConnect(int result, INetConnection* connection) override;
    int OnClose(int reason, INetConnection* connection) override;
    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t* data, int length, INetConnection* connection) override;
    int OnTimer(uintptr_t parameter, INetTimer* timer) override;

    // The facade's way to drop a session from inside one of the session's own reports: the
    // session closes everything, reports nothing more, and frees itself when its outermost
    // entry point returns. False when no entry point is running (delete it at once instead).
    bool AbandonInCallback();

private:
    // Counts the running entry points; the last one to return frees an abandoned session.
    class EntryScope {
    public:
        explicit EntryScope(CDServerImp& session) : m_session(session) { ++m_session.m_depth; }
        ~EntryScope();
        EntryScope(const EntryScope&) = delete;
        EntryScope& operator=(const EntryScope&) = delete;

    private:
        CDServerImp& m_session;
    };

    void StartCandidate(INetConnection* connection, uint32_t address, uint16_t port, int mode, int kind);
    void Win(INetConnection* winner);
    void CloseAll();
    void SendHello();
    void OnChallenge(const uint8_t* body, uint32_t length);
    void OnLoginResult(const PacketHeader5A& header, const uint8_t* body, uint32_t length);
    void FailLogin(int code);
    bool OverUdp() const;
    ClientNetRecord ClientRecord() const;
    void ApplyRaceStep(const RaceStep& step);
    template <class Encode>
    bool SendRequest(uint8_t command, uint32_t bodyLength, Encode&& encode);

    IServerConnectSink* m_pConnectSink;
    IDServerSink* m_pSink;
    uint32_t m_mask;
    INetConnection* m_pConnection = nullptr;
    uint32_t m_sessionKey = 0;
    uint32_t m_reportedAddress = 0;
    uint16_t m_reportedPort = 0;
    uint16_t m_mediaPortFirst = 0;
    uint16_t m_mediaPortSecond = 0;
    uint16_t m_announcedTcpPort = 0;
    uint16_t m_announceFlags = 0;
    uint32_t m_session;
    uint32_t m_serverAddress = 0;
    std::string m_host;
    uint16_t m_port;
    std::string m_user;
    std::string m_password;
    bool m_tryPort80;
    uint16_t m_listenerTcpPort;
    uint16_t m_listenerUdpPort;
    std::vector<uint32_t> m_localAddresses;
    INetAcceptor* m_pListenerUdpAcceptor;
    std::unique_ptr<CServerConnHelper> m_pCandidates;
    INetTimer* m_pTimer = nullptr;
    bool m_port80 = false;
    uint8_t m_headerVersion = 255;
    uint8_t m_headerValue = 255;
    bool m_verifyPending = false;
    bool m_awaitingResult = false;  // hello sent, no log-in result yet
    std::unique_ptr<ConnectionEndpoint> m_pEndpoint;
    DServerLoginInfo m_loginInfo;
    int m_depth = 0;
    bool m_abandoned = false;
};

}  // namespace ServerConn
