#pragma once

// Route objects: one request for a command connection to a media server reached through a
// directory server. Each starts every allowed attempt at once (and some take connections the
// media server opens towards the listener), logs in on each, and reports the most preferred
// logged-in candidate, or a failure, once to the listener.

#include "DServerMSConnImpGargabe.h"
#include "DServerRecords.h"
#include "IDServerMSConnection.h"
#include "MediaServerCompose.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ServerConn {

class CDServerMSConnection;

// The route class: letter U when both ends can use UDP, else T; then the client's side and the
// media server's side, P for a public address, L behind a router.
enum class MSRouteClass { TLL, TLP, TPL, TPP, ULL, ULP, UPL, UPP };
MSRouteClass RouteClassOf(uint16_t clientFlags, uint16_t serverFlags);

class CDServerMSConnImp : public IDServerMSConnImp,
                          public INetConnectionSink,
                          public INetTimerSink,
                          public IMediaServerComposeSink {
public:
    ~CDServerMSConnImp() override;
    CDServerMSConnImp(const CDServerMSConnImp&) = delete;
    CDServerMSConnImp& operator=(const CDServerMSConnImp&) = delete;

    bool AcceptsListedCamera(uint32_t camera) override;
    bool AcceptsSingleCamera(uint32_t camera) override;
    void AdoptIncomingConnection(INetConnection* connection, uint32_t greetingValue) override;
    void SetDeadline(uint32_t milliseconds) override;
    virtual bool MayFinishWhenEmpty() { return true; }
    virtual bool IsAcceptingIncoming() { return false; }

    int OnConnect(int result, INetConnection* connection) override;
    int OnClose(int reason, INetConnection* connection) override;
    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t* data, int length, INetConnection* connection) override;
    int OnTimer(uintptr_t parameter, INetTimer* timer) override;
    void OnComposedMessage(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                           INetConnection* connection) override;

    MSRouteClass RouteClass() const { return m_class; }
    // 0 racing; 1 finished keeping parked connections; 2 finished.
    uint8_t FinishState() const { return m_state; }
    size_t CandidateCount() const { return m_candidates.size(); }
    uint32_t RaceWindow() const { return m_raceWindow; }
    // The (kind, index) keys of the candidates, most preferred first.
    std::vector<std::pair<uint32_t, uint32_t>> CandidateKeys() const;

    // Builds the variant the two ends' flags select and starts it; throws the library's
    // exceptions when the route cannot be tried.
    static std::unique_ptr<CDServerMSConnImp> Select(const DServerMSConnRequest& request);

    // Prepares the race and makes the variant's attempts (after construction: it calls the
    // variant's operations).
    void Start(const MSAddressRecord& address, const ClientNetRecord& client);

protected:
    CDServerMSConnImp(const DServerMSConnRequest& request, MSRouteClass routeClass);

    struct CandidateSpec {
        uint32_t kind = 0;
        uint32_t index = 0;
        uint8_t loginAtOnce = 0;
        INetConnection* first = nullptr;
        uint8_t park = 0;
        uint8_t connected = 0;
        uint8_t lan = 0;
        INetConnection* second = nullptr;
        uint8_t secondConnected = 0;
    };
    void AddCandidate(const CandidateSpec& spec);
    // Called at the end of the attempts when the variant takes incoming connections and the
    // mask allows them.
    virtual void EnableIncoming() {}
    void Release(INetConnection* connection, bool park);
    CDServerMSConnection* Listener() const { return m_listener; }
    uint32_t Mask() const { return m_mask; }

private:
    struct Candidate {
        uint8_t loginAtOnce = 0;
        INetConnection* first = nullptr;
        uint8_t park = 0;
        uint8_t connected = 0;
        uint8_t loggedIn = 0;
        uint32_t window = 0;
        uint32_t windowStart = 0;
        uint8_t lan = 0;
        INetConnection* second = nullptr;
        uint8_t secondConnected = 0;
        uint8_t secondReady = 0;
        std::unique_ptr<CMediaServerCompose> compose;
        uint16_t version = 0xFFFF;
        uint32_t serverKind = 0;
        uint32_t confirmTick = 0;

        bool LoggedIn() const
        {
            return connected != 0 && loggedIn != 0 && (second == nullptr || (secondConnected != 0 && secondReady != 0));
        }
    };
    using Key = std::pair<uint32_t, uint32_t>; // kind, index

    void StartAttempts(const MSAddressRecord& address, const ClientNetRecord& client);
    bool Try(uint32_t kind, uint32_t index, int op, uint32_t address, uint16_t port);
    void SendLogin(INetConnection* connection);
    Candidate* Find(INetConnection* connection, Key* key = nullptr);
    void RemoveCandidate(INetConnection* connection, bool destroyNow);
    void ReleaseCandidate(Candidate& candidate, bool destroyNow);
    void DropAllCandidates();
    void ExpireCandidates();
    void StartWindows();
    bool WindowExpired() const;
    bool LeadingKindLoggedIn();
    void Evaluate();
    void TrimLeaders();
    void Finish();
    void OnLoggedIn(Candidate& candidate);

    MSRouteClass m_class;
    uint8_t m_state = 0;
    uint32_t m_handle;
    uint32_t m_singleCamera = 0;
    uint8_t m_form;
    uint32_t m_mask;
    IDServerMSConnSink* m_sink;
    CDServerMSConnection* m_listener;
    uint32_t m_startTick;
    uint32_t m_raceWindow = 90000;
    bool m_deadlineArmed = false;
    uint32_t m_deadlineStart = 0;
    uint32_t m_deadlineMs = 0;
    std::set<uint32_t> m_cameras;
    std::string m_user;
    std::string m_password;
    INetTimer* m_timer = nullptr;
    std::map<Key, Candidate> m_candidates;
    std::unique_ptr<CDServerMSConnImpGargabe> m_gargabe;
    std::vector<std::unique_ptr<CMediaServerCompose>> m_spentComposes;
    // Attempts made, by transport, socket, address and port: each is made once.
    std::set<std::tuple<bool, bool, uint32_t, uint16_t>> m_tried;
};

// The eight variants. The three that take incoming connections override the adoption.
class CDServerMSConnTLLImp final : public CDServerMSConnImp {
public:
    explicit CDServerMSConnTLLImp(const DServerMSConnRequest& r) : CDServerMSConnImp(r, MSRouteClass::TLL) {}
};
class CDServerMSConnTLPImp final : public CDServerMSConnImp {
public:
    explicit CDServerMSConnTLPImp(const DServerMSConnRequest& r) : CDServerMSConnImp(r, MSRouteClass::TLP) {}
};
class CDServerMSConnTPPImp final : public CDServerMSConnImp {
public:
    explicit CDServerMSConnTPPImp(const DServerMSConnRequest& r) : CDServerMSConnImp(r, MSRouteClass::TPP) {}
};
class CDServerMSConnULPImp final : public CDServerMSConnImp {
public:
    explicit CDServerMSConnULPImp(const DServerMSConnRequest& r) : CDServerMSConnImp(r, MSRouteClass::ULP) {}
};
class CDServerMSConnUPPImp final : public CDServerMSConnImp {
public:
    explicit CDServerMSConnUPPImp(const DServerMSConnRequest& r) : CDServerMSConnImp(r, MSRouteClass::UPP) {}
};

// ULL and UPL: UDP connections the media server opens towards the listener.
class CDServerMSConnUdpInImp : public CDServerMSConnImp {
public:
    void AdoptIncomingConnection(INetConnection* connection, uint32_t greetingValue) override;
    bool MayFinishWhenEmpty() override { return m_arrived; }
    bool IsAcceptingIncoming() override { return m_accepting; }

protected:
    void EnableIncoming() override { m_accepting = true; }

    CDServerMSConnUdpInImp(const DServerMSConnRequest& r, MSRouteClass routeClass, uint32_t kind, uint32_t last)
        : CDServerMSConnImp(r, routeClass), m_kind(kind), m_next(kind), m_last(last)
    {
    }

private:
    uint32_t m_kind;
    uint32_t m_next;
    uint32_t m_last;
    bool m_accepting = false;
    bool m_arrived = false;
};
class CDServerMSConnULLImp final : public CDServerMSConnUdpInImp {
public:
    explicit CDServerMSConnULLImp(const DServerMSConnRequest& r) : CDServerMSConnUdpInImp(r, MSRouteClass::ULL, 11, 15) {}
};
class CDServerMSConnUPLImp final : public CDServerMSConnUdpInImp {
public:
    explicit CDServerMSConnUPLImp(const DServerMSConnRequest& r) : CDServerMSConnUdpInImp(r, MSRouteClass::UPL, 9, 13) {}
};

// TPL: TCP connections the media server opens towards the listener; a multi-camera route takes
// them in pairs.
class CDServerMSConnTPLImp final : public CDServerMSConnImp {
public:
    explicit CDServerMSConnTPLImp(const DServerMSConnRequest& r);
    ~CDServerMSConnTPLImp() override;
    void AdoptIncomingConnection(INetConnection* connection, uint32_t greetingValue) override;
    bool MayFinishWhenEmpty() override { return m_accepting ? m_arrived : true; }
    bool IsAcceptingIncoming() override { return m_accepting; }

private:
    void EnableIncoming() override;

    // Sink of a held first connection of a pair: its close forgets it.
    class CInNetSink final : public INetConnectionSink {
    public:
        explicit CInNetSink(CDServerMSConnTPLImp& owner) : m_owner(owner) {}
        int OnConnect(int, INetConnection*) override { return 0; }
        int OnClose(int reason, INetConnection* connection) override;
        int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
        int OnReserved(void*) override { return 0; }
        int OnReceive(const uint8_t*, int, INetConnection*) override { return 0; }

    private:
        CDServerMSConnTPLImp& m_owner;
    };

    bool m_accepting = false;
    bool m_arrived = false;
    uint32_t m_next = 7;
    bool m_singleForm;
    INetConnection* m_held = nullptr;
    std::unique_ptr<CInNetSink> m_inSink;
};

}  // namespace ServerConn
