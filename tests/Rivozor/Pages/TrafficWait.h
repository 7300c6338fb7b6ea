#pragma once
// How page tests wait: until what is on its way between the client and the servers of this
// process (the test NVR among them) has arrived and been handled, or until a condition holds,
// each bounded by a time in which nothing moved, never by a fixed time.
#include "platform/net/LocalTraffic.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace nvrsim {
class SimNvrServer;
}

namespace pagetest {

struct TrafficLook {
    std::vector<platform::LocalLeg> undelivered;
    size_t delayed = 0;  // packets the test NVR holds back for its reply delay
    uint64_t moved = 0;

    bool AtRest() const { return undelivered.empty() && delayed == 0; }
    bool MovedSince(const TrafficLook& before) const { return moved != before.moved || delayed != before.delayed; }
};

TrafficLook LookAtTraffic(const nvrsim::SimNvrServer* server);

// Tells when nothing has moved for the patience, counted from now.
class Standstill {
public:
    Standstill(uint32_t patience_ms, const nvrsim::SimNvrServer* server);
    // True once the looks noted have shown no movement for the patience.
    bool Reached(const TrafficLook& look);

private:
    std::chrono::milliseconds patience_;
    std::chrono::steady_clock::time_point since_;
    TrafficLook last_;
};

// What a wait for rest watches, and how long it may see nothing move.
struct RestWatch {
    const nvrsim::SimNvrServer* nvr = nullptr;  // the test NVR, served in this process
    uint32_t nvrIp = 0;
    uint16_t nvrPort = 0;
    // The requests of the client that wait for their replies: (transaction number, command).
    std::function<std::vector<std::pair<uint16_t, uint16_t>>()> pending;
    uint32_t patienceMs = 10000;
};

// Runs the event loop until whatever is on its way has arrived and been handled, with all it
// set off: every message between two ends in this process handed to its receiver, no packet of
// the test NVR held back for its reply delay, and the events posted meanwhile dispatched. So a
// press that sent nothing is known to have sent nothing. Empty at rest; when nothing moved for
// the patience (or traffic never rested for a minute), what did not come.
std::string WaitForRest(const RestWatch& watch);

// However much moves, a wait ends by then: traffic that never rests is a fault of its own.
inline constexpr std::chrono::seconds kLongestWait{60};

}  // namespace pagetest
