#pragma once

#include "platform/net/Network.h"

#include <cstddef>
#include <cstdint>
#include <set>

namespace ServerConn {

// Holds connections a race dropped that share the listener's UDP socket: closing one at once
// would disturb the socket, so each waits here for its own failure or close, or for the end
// of its route object.
class CDServerMSConnImpGargabe final : public INetConnectionSink {
public:
    CDServerMSConnImpGargabe() = default;
    CDServerMSConnImpGargabe(const CDServerMSConnImpGargabe&) = delete;
    CDServerMSConnImpGargabe& operator=(const CDServerMSConnImpGargabe&) = delete;
    ~CDServerMSConnImpGargabe() override { DestroyAllParked(); }

    void Park(INetConnection* connection);
    void DestroyParked(INetConnection* connection);
    void DestroyAllParked();
    size_t ParkedCount() const { return m_parked.size(); }

    int OnConnect(int result, INetConnection* connection) override;
    int OnClose(int reason, INetConnection* connection) override;
    int OnReceiveMedia(const uint8_t*, int, INetConnection*) override { return 0; }
    int OnReserved(void*) override { return 0; }
    int OnReceive(const uint8_t*, int, INetConnection*) override { return 0; }

private:
    std::set<INetConnection*> m_parked;
};

}  // namespace ServerConn
