#pragma once

// The candidate connections of one race to a server: one attempt per transport, each under a
// kind number of its owner's (lower = preferred). The set owns its candidates: destroying a
// candidate, or the set, closes and frees the connection, so no callback of it follows.

#include "platform/net/Network.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace ServerConn {

class CServerConnHelper {
public:
    CServerConnHelper() = default;
    ~CServerConnHelper();
    CServerConnHelper(const CServerConnHelper&) = delete;
    CServerConnHelper& operator=(const CServerConnHelper&) = delete;

    // A kind already held, or a connection already held, is not added a second time.
    void Add(INetConnection* connection, int kind, bool ready);
    void SetConnected(INetConnection* connection);
    void SetReady(INetConnection* connection);
    // A non-zero result destroys the candidate, 0 marks it connected.
    void OnConnectResult(INetConnection* connection, int result);
    void OnClosed(INetConnection* connection, int reason);
    void Destroy(INetConnection* connection);
    // Takes the candidate out without closing it: the winner leaves this way.
    void Remove(INetConnection* connection);
    void DestroyAll();
    // Destroys every candidate that is not both connected and ready.
    void DropUnconnected();

    // The candidate of the lowest kind when it is connected and ready; null while it is pending
    // (whatever the higher kinds did) and for an empty set.
    INetConnection* GetBest() const;
    int GetKind(INetConnection* connection) const;
    bool IsConnected(INetConnection* connection) const;
    bool IsReady(INetConnection* connection) const;
    bool Contains(INetConnection* connection) const { return m_candidates.count(connection) != 0; }

    // The connections in map order; null at the end. Changing the set restarts nothing: call
    // First again after a Destroy.
    INetConnection* First();
    INetConnection* Next();
    size_t Count() const { return m_candidates.size(); }

    uint32_t m_startTick = 0;  // GetTickCount() when the owner filled the set
    uint32_t m_deadline = 0;   // ms after the start tick at which the grace ends; 0 = none armed

private:
    struct Candidate {
        INetConnection* connection;
        int kind;
        bool connected;
        bool ready;
    };

    std::map<INetConnection*, Candidate> m_candidates;
    std::map<int, INetConnection*> m_kinds;
    std::map<INetConnection*, Candidate>::iterator m_cursor = m_candidates.end();
};

}  // namespace ServerConn
