/*
 * Declares the probe of a server's kind and the object that owns all running probes. A probe
 * reports once through IServerTypeImpSink, and its owner then deletes it and informs the outer
 * sink.
 */
#pragma once

#include "CandidateRace.h"
#include "IServerType.h"
#include "platform/net/Network.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace ServerConn {

class CServerTypeImp;

class IServerTypeImpSink {
public:
    // The probe's last act: it may be deleted inside.
    virtual void OnProbeDone(CServerTypeImp* probe, int32_t result, uint32_t transport) = 0;

protected:
    // Protected and not virtual, so nobody can delete an owner through this interface.
    ~IServerTypeImpSink() = default;
};

// One probe: races the transports, then sends the media-server log-in request and the
// directory-server hello on the winner and reports whichever answers.
class CServerTypeImp : public INetConnectionSink, public INetTimerSink {
public:
    // One minute for each reply, counted anew after the openings and after each log-in answer.
    static constexpr uint32_t kAnswerMs = 60000;

    // Throws ipzero_exception for a host that is no dotted IPv4 address, connnull_exception
    // when no attempt could be started.
    CServerTypeImp(IServerTypeImpSink* sink, const std::string& host, uint16_t port, const std::string& user,
                   const std::string& password, uint8_t tryPort80, uint32_t mask);
    ~CServerTypeImp() override;

    // These references die with the probe; copy the values before deleting it.
    const std::string& Host() const { return m_host; }
    uint16_t Port() const { return m_port; }
    const std::string& User() const { return m_user; }
    const std::string& Password() const { return m_password; }

    int OnConnect(int result, INetConnection* connection) override;
    int OnClose(int reason, INetConnection* connection) override;
    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t* data, int length, INetConnection* connection) override;
    int OnTimer(uintptr_t parameter, INetTimer* timer) override;

private:
    // May end the probe and so delete this object; callers must not touch members afterwards.
    void Apply(const RaceStep& step);
    void SendOpenings();
    void OnMediaServerReply(const uint8_t* data, uint32_t length);
    void OnDirectoryReply(const uint8_t* data, uint32_t length);
    // Frees the connections and the timer before reporting.
    void End(int32_t result);

    uint32_t m_mask;
    IServerTypeImpSink* m_pSink;
    std::string m_host;
    uint32_t m_address = 0;
    uint16_t m_port;
    std::string m_user;
    std::string m_password;
    uint8_t m_tryPort80;
    // Owned by the probe and null until the race is won.
    INetConnection* m_pChosen = nullptr;
    INetTimer* m_pTimer = nullptr;
    // Set during the race only; once it is reset, m_pChosen takes over.
    std::unique_ptr<CServerConnHelper> m_pCandidates;
    // The user name did not fit this protocol's opening, so a reply in that protocol ends with 2.
    bool m_bDirectoryNameCut = false;
    bool m_bMediaNameCut = false;
};

class CServerType : public IServerType, public IServerTypeImpSink {
public:
    explicit CServerType(IServerTypeSink* sink);
    ~CServerType() override;
    CServerType(const CServerType&) = delete;
    CServerType& operator=(const CServerType&) = delete;

    void Probe(const char* host, uint16_t port, const char* user, const char* password, uint8_t tryPort80,
               uint32_t mask) override;
    void OnProbeDone(CServerTypeImp* probe, int32_t result, uint32_t transport) override;

private:
    IServerTypeSink* m_pSink;
    // Owns its probes: each leaves when it reports or is deleted with this object.
    std::set<CServerTypeImp*> m_probes;
};

}  // namespace ServerConn
