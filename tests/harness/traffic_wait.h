#pragma once
// How a test waits for what it checks: until what is on its way between the ends of the network
// library in this process (a client and the peers the test serves) has arrived and been handled,
// with the events that set off, bounded by a time in which nothing moved, never by a fixed time.
#include "platform/net/LocalTraffic.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rivozor::test {

// What a wait for rest watches beside the library's own counts, and how long it may see nothing
// move.
struct RestWatch {
    // Packets a peer served in this process holds back on purpose (a reply delay), and what they
    // are called where the wait tells what did not come.
    std::function<size_t()> heldBack;
    std::string heldBackName = "packet(s) a peer of this process holds back";
    // One peer the wait names by what it is, rather than by its address alone.
    std::string peerName;
    uint32_t peerIp = 0;
    uint16_t peerPort = 0;
    // Requests of the client that wait for their replies: (transaction number, command).
    std::function<std::vector<std::pair<uint16_t, uint16_t>>()> pending;
    uint32_t patienceMs = 10000;
};

struct TrafficLook {
    std::vector<platform::LocalLeg> undelivered;
    size_t heldBack = 0;
    uint64_t moved = 0;

    bool AtRest() const { return undelivered.empty() && heldBack == 0; }
    bool MovedSince(const TrafficLook& before) const { return moved != before.moved || heldBack != before.heldBack; }
};

TrafficLook LookAtTraffic(const RestWatch& watch);

// Tells when nothing has moved for the watch's patience, counted from now.
class Standstill {
public:
    explicit Standstill(const RestWatch& watch);
    // True once the looks noted have shown no movement for the patience.
    bool Reached(const TrafficLook& look);

private:
    std::chrono::milliseconds patience_;
    std::chrono::steady_clock::time_point since_;
    TrafficLook last_;
};

// Runs the event loop until whatever is on its way has arrived and been handled, with all it
// set off: every message between two ends in this process handed to its receiver, nothing held
// back, and the events posted meanwhile dispatched. So a step that sent nothing is known to have
// sent nothing. Empty at rest; when nothing moved for the patience (or traffic never rested for
// a minute), what did not come.
std::string WaitForRest(const RestWatch& watch = {});
// The same, failing the test with what did not come.
void Rest(const RestWatch& watch = {});

// However much moves, a wait ends by then: traffic that never rests is a fault of its own.
inline constexpr std::chrono::seconds kLongestWait{60};

}  // namespace rivozor::test
