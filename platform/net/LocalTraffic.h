#pragma once

// What is on its way between two connections of the network library, TCP or UDP, that both live
// on the calling thread: for a test that serves its peers in its own process and must know that
// what one end sent has reached the other end's sink (OnReceive or OnReceiveMedia), rather than
// wait for a quiet spell. A connection whose other end lives elsewhere (another process or
// thread) is not seen, nor is a connection still connecting. A UDP message counts from the
// moment the system took it, and one the system lost on the way (a full receive buffer) stays on
// its way; UDP media messages, which a stream may lose to a receiver that falls behind, are not
// counted.

#include <cstdint>
#include <vector>

namespace platform {

struct LocalLeg {
    uint32_t from_ip;  // host order
    uint16_t from_port;
    uint32_t to_ip;
    uint16_t to_port;
    uint64_t messages;  // sent by the one end and not yet handed to the other's sink
};

// Each direction between two connections of this thread that has messages on their way. A
// connection to a listener of this thread that has not accepted it yet has every message it
// sent on its way.
std::vector<LocalLeg> UndeliveredLocalMessages();

// The messages sent and delivered on this thread so far: it grows whenever traffic moves, so
// that a wait can tell a slow peer from a standstill. 0 without NetworkInit.
uint64_t LocalMessagesMoved();

}  // namespace platform
