#pragma once
// A test's wait for rest (tests/harness/traffic_wait.h) that knows the NVR the test serves in its
// own process: the packets it holds back for its reply delay, and its address named in what did
// not come.
#include "SimNvrServer.h"
#include "traffic_wait.h"

namespace nvrsim {

inline rivozor::test::RestWatch RestWatchOf(const SimNvrServer* server, uint32_t ip)
{
    rivozor::test::RestWatch watch;
    watch.heldBack = [server] { return server != nullptr ? server->DelayedPackets() : 0; };
    watch.heldBackName = "packet(s) the test NVR holds back for its reply delay";
    watch.peerName = "the test NVR";
    watch.peerIp = ip;
    watch.peerPort = server != nullptr ? server->TcpPort() : 0;
    return watch;
}

}  // namespace nvrsim
