#pragma once

// The candidate connections of one race to a server: one attempt per transport, each under a
// kind number of its owner's (lower = preferred). The set owns its candidates: destroying a
// candidate, or the set, closes and frees the connection, so no callback of it follows.

#include "TLib/CandidateSet.h"
#include "platform/net/Network.h"

#include <cstdint>

namespace ServerConn {

struct CloseNetConnection {
    void operator()(INetConnection* connection) const;
};

class CServerConnHelper : public TLib::CandidateSet<INetConnection, CloseNetConnection> {
public:
    // A non-zero result destroys the candidate, 0 marks it connected.
    void OnConnectResult(INetConnection* connection, int result);
    void OnClosed(INetConnection* connection, int reason);
    int GetKind(INetConnection* connection) const { return KindOf(connection); }

    uint32_t m_startTick = 0;  // GetTickCount() when the owner filled the set
    uint32_t m_deadline = 0;   // ms after the start tick at which the grace ends; 0 = none armed
};

}  // namespace ServerConn
