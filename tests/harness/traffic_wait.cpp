/*
 * Runs the event loop until no local message is undelivered and nothing is held back, or gives up
 * with a text telling what is outstanding. LookAtTraffic takes a snapshot, WaitForRest compares
 * each one with an earlier one, Standstill measures how long nothing has changed, and DescribeWait
 * words the snapshot at which the wait gave up.
 */
#include "traffic_wait.h"

#include "platform/windows/event_loop.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rivozor::test {

namespace {

std::string EndName(uint32_t ip, uint16_t port, const RestWatch& watch)
{
    const bool named = !watch.peerName.empty() && ip == watch.peerIp && port == watch.peerPort;
    std::ostringstream out;
    if (named)
        out << watch.peerName << " (";
    out << (ip >> 24) << '.' << ((ip >> 16) & 0xFF) << '.' << ((ip >> 8) & 0xFF) << '.' << (ip & 0xFF) << ':' << port;
    if (named)
        out << ')';
    return out.str();
}

// Each direction with its messages, what is held back, and the client's requests unanswered.
std::string DescribeWait(const TrafficLook& look, const RestWatch& watch)
{
    std::ostringstream out;
    const char* separator = "";
    for (const platform::LocalLeg& leg : look.undelivered) {
        out << separator << leg.messages << " message(s) from " << EndName(leg.from_ip, leg.from_port, watch)
            << " not handled at " << EndName(leg.to_ip, leg.to_port, watch);
        separator = "; ";
    }
    if (look.heldBack > 0) {
        out << separator << look.heldBack << ' ' << watch.heldBackName;
        separator = "; ";
    }
    // Asked for only when the text is built: unanswered requests explain a failed wait but do not
    // prolong one, as AtRest() does not look at them.
    const auto pending = watch.pending ? watch.pending() : std::vector<std::pair<uint16_t, uint16_t>>{};
    if (!pending.empty()) {
        out << separator << "the client still waits for the reply to request";
        for (const auto& [transaction, command] : pending)
            out << ' ' << command << " (transaction " << transaction << ')';
    }
    return out.str();
}

}  // namespace

TrafficLook LookAtTraffic(const RestWatch& watch)
{
    return TrafficLook{platform::UndeliveredLocalMessages(), watch.heldBack ? watch.heldBack() : 0,
                       platform::LocalMessagesMoved()};
}

Standstill::Standstill(const RestWatch& watch)
    : patience_(watch.patienceMs), since_(std::chrono::steady_clock::now()), last_(LookAtTraffic(watch))
{
}

bool Standstill::Reached(const TrafficLook& look)
{
    const auto now = std::chrono::steady_clock::now();
    // Movement restarts the patience: with 10000 ms, a change seen after 9 s puts the earliest
    // standstill at 19 s.
    if (look.MovedSince(last_)) {
        last_ = look;
        since_ = now;
        return false;
    }
    return now - since_ >= patience_;
}

std::string WaitForRest(const RestWatch& watch)
{
    // Event passes, not time, tell that the events the last messages posted have run: a pass
    // dispatches what the one before posted.
    constexpr int kCalmPasses = 3;
    Standstill standstill(watch);
    const auto start = std::chrono::steady_clock::now();
    TrafficLook before = LookAtTraffic(watch);
    // Counts calm passes in a row; a pass that finds movement or something outstanding sets the
    // count back to 0. Even traffic at rest from the start therefore gets three passes.
    for (int calm = 0; calm < kCalmPasses;) {
        platform::ProcessEvents(0);
        const TrafficLook look = LookAtTraffic(watch);
        if (look.AtRest() && !look.MovedSince(before)) {
            ++calm;
            continue;
        }
        calm = 0;
        before = look;
        if (standstill.Reached(look))
            return "nothing moved for " + std::to_string(watch.patienceMs) + " ms while waiting for: " +
                   DescribeWait(look, watch);
        if (std::chrono::steady_clock::now() - start > kLongestWait)
            return "the traffic never came to rest; last waiting for: " + DescribeWait(look, watch);
        // While something is outstanding, waits for the moved count to change, 20 ms at most,
        // rather than spinning. A change in heldBack does not end this wait early, but the next
        // look sees it. At rest, the next pass follows at once.
        if (!look.AtRest())
            platform::ProcessEventsUntil([&] { return platform::LocalMessagesMoved() != look.moved; }, 20);
    }
    return {};
}

void Rest(const RestWatch& watch)
{
    // ADD_FAILURE is not fatal, so the test goes on after a failed wait.
    const std::string missing = WaitForRest(watch);
    if (!missing.empty())
        ADD_FAILURE() << missing;
}

}  // namespace rivozor::test
