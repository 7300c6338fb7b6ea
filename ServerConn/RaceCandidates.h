#pragma once

// Starting one attempt of a connection race.

#include "platform/net/Network.h"

#include <cstdint>

namespace ServerConn {

// A new media connection for the sink, connecting to (host, port); null, with nothing left
// behind, when it cannot be made or its Connect is refused at once.
INetConnection* StartRaceCandidate(INetConnectionSink* sink, bool udp, uint32_t host, uint16_t port);

}  // namespace ServerConn
