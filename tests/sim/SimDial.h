#pragma once

// A simulated server dialling a client's media-connection listener: the connection out and the
// greeting that names what it is for. Shared by dsim and zsim.

#include "platform/net/Network.h"

#include <cstdint>
#include <vector>

namespace simdial {

// The first message on a connection opened towards a client's media listener: 0x50, code 12,
// two bytes, then four big-endian words, of which the listener reads the first (the greeting
// value) and the third (the camera).
std::vector<uint8_t> ListenerGreeting(uint32_t value, uint32_t camera);

// Starts a TCP or UDP connection (UDP from a socket of its own) to address:port with the sink;
// null when the attempt cannot start. The greeting is the sink's to send once connected.
INetConnection* DialOut(INetConnectionSink* sink, bool udp, uint32_t address, uint16_t port);

}  // namespace simdial
