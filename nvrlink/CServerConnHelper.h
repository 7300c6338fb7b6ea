#pragma once

#include <cstdint>
#include <map>

#include "platform/net/Network.h"

namespace TServerCmd {

// The candidate connections of one race, by connection and by kind (1 TCP before 2 UDP), at most
// one of each kind. Destroying a candidate closes it first, so no callback follows.
class CServerConnHelper {
public:
    enum Kind : int { kTcp = 1, kUdp = 2 };

    CServerConnHelper() = default;
    virtual ~CServerConnHelper();
    CServerConnHelper(const CServerConnHelper&) = delete;
    CServerConnHelper& operator=(const CServerConnHelper&) = delete;

    void Add(INetConnection* connection, int kind);
    void SetConnected(INetConnection* connection);
    // Forgets the candidate without destroying it.
    void Remove(INetConnection* connection);
    void Destroy(INetConnection* connection);
    void OnConnectResult(INetConnection* connection, bool failed);
    void OnClosed(INetConnection* connection);
    // The preferred kind present, when it is connected; else null.
    INetConnection* GetBest() const;
    void DropUnconnected();
    void DestroyAll();

    // The candidate's kind, 0 for a connection that is not one.
    int KindOf(INetConnection* connection) const;
    bool Contains(INetConnection* connection) const { return byConnection_.count(connection) != 0; }
    bool Empty() const { return byConnection_.empty(); }

    uint32_t startTick = 0;
    uint32_t deadline = 0;  // ms after startTick at which the grace ends; 0 while none is armed

private:
    struct Candidate {
        INetConnection* connection;
        int kind;
        bool connected;
    };

    std::map<INetConnection*, Candidate> byConnection_;
    std::map<int, INetConnection*> byKind_;
};

}  // namespace TServerCmd
