/*
 * Runs the event loop until the local traffic between the client and the servers of this process
 * has come to rest, or puts into words what was still outstanding. A look is a snapshot of the
 * undelivered messages, the packets the test NVR delays and the count of messages moved.
 * WaitForRest compares successive looks to find calm, while Standstill keeps a look and a time of
 * its own to find a stall. An empty string means rest; other text is meant for a failure message.
 */
#include "TrafficWait.h"

#include "SimNvrServer.h"
#include "platform/windows/event_loop.h"

#include <sstream>

namespace pagetest {

namespace {

std::string EndName(uint32_t ip, uint16_t port, uint32_t nvr_ip, uint16_t nvr_port)
{
    std::ostringstream out;
    if (ip == nvr_ip && port == nvr_port)
        out << "the test NVR (";
    out << (ip >> 24) << '.' << ((ip >> 16) & 0xFF) << '.' << ((ip >> 8) & 0xFF) << '.' << (ip & 0xFF) << ':' << port;
    if (ip == nvr_ip && port == nvr_port)
        out << ')';
    return out.str();
}

// Each direction with its messages, the delayed packets, and the client's requests unanswered.
std::string DescribeWait(const TrafficLook& look, const RestWatch& watch)
{
    std::ostringstream out;
    const char* separator = "";
    for (const platform::LocalLeg& leg : look.undelivered) {
        out << separator << leg.messages << " message(s) from "
            << EndName(leg.from_ip, leg.from_port, watch.nvrIp, watch.nvrPort) << " not handled at "
            << EndName(leg.to_ip, leg.to_port, watch.nvrIp, watch.nvrPort);
        separator = "; ";
    }
    if (look.delayed > 0) {
        out << separator << look.delayed << " packet(s) the test NVR holds back for its reply delay";
        separator = "; ";
    }
    // The callback is optional. Calling an empty std::function would throw, so without one no
    // request counts as pending.
    const auto pending = watch.pending ? watch.pending() : std::vector<std::pair<uint16_t, uint16_t>>{};
    if (!pending.empty()) {
        out << separator << "the client still waits for the reply to request";
        for (const auto& [transaction, command] : pending)
            out << ' ' << command << " (transaction " << transaction << ')';
    }
    return out.str();
}

}  // namespace

TrafficLook LookAtTraffic(const nvrsim::SimNvrServer* server)
{
    return TrafficLook{platform::UndeliveredLocalMessages(), server != nullptr ? server->DelayedPackets() : 0,
                       platform::LocalMessagesMoved()};
}

Standstill::Standstill(uint32_t patience_ms, const nvrsim::SimNvrServer* server)
    : patience_(patience_ms), since_(std::chrono::steady_clock::now()), last_(LookAtTraffic(server))
{
}

// Movement restarts the clock, so the patience measures a stretch of quiet and not the whole wait.
bool Standstill::Reached(const TrafficLook& look)
{
    const auto now = std::chrono::steady_clock::now();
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
    Standstill standstill(watch.patienceMs, watch.nvr);
    const auto start = std::chrono::steady_clock::now();
    TrafficLook before = LookAtTraffic(watch.nvr);
    for (int calm = 0; calm < kCalmPasses;) {
        platform::ProcessEvents(0);
        const TrafficLook look = LookAtTraffic(watch.nvr);
        if (look.AtRest() && !look.MovedSince(before)) {
            ++calm;
            continue;
        }
        // One busy pass throws away the calm ones before it: three in a row are needed.
        calm = 0;
        before = look;
        if (standstill.Reached(look))
            return "nothing moved for " + std::to_string(watch.patienceMs) + " ms while waiting for: " +
                   DescribeWait(look, watch);
        if (std::chrono::steady_clock::now() - start > kLongestWait)
            return "the traffic never came to rest; last waiting for: " + DescribeWait(look, watch);
        // Waits for the count to change instead of spinning. Traffic that moved but is now at rest
        // goes straight to the next pass.
        if (!look.AtRest())
            platform::ProcessEventsUntil([&] { return platform::LocalMessagesMoved() != look.moved; }, 20);
    }
    return {};
}

}  // namespace pagetest
