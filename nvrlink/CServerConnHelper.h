#pragma once

#include <cstdint>

#include "TLib/CandidateSet.h"
#include "platform/net/Network.h"

namespace TServerCmd {

struct CloseNetConnection {
    void operator()(INetConnection* connection) const;
};

// The candidate connections of one race, by connection and by kind (1 TCP before 2 UDP), at most
// one of each kind. Destroying a candidate closes it first, so no callback follows.
class CServerConnHelper : public TLib::CandidateSet<INetConnection, CloseNetConnection> {
public:
    enum Kind : int { kTcp = 1, kUdp = 2 };

    // Every candidate is ready: connecting is enough.
    void Add(INetConnection* connection, int kind) { CandidateSet::Add(connection, kind, true); }
    void OnConnectResult(INetConnection* connection, bool failed);
    void OnClosed(INetConnection* connection);

    uint32_t startTick = 0;
    uint32_t deadline = 0;  // ms after startTick at which the grace ends; 0 while none is armed
};

}  // namespace TServerCmd
