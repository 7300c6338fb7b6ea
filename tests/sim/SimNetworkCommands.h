/*
 * Declares the handlers for the NVR's network settings, which share one signature: the state they
 * read or change and the request's payload go in, and the replies with their codes come out.
 */
#pragma once

#include "SimSettingsCommands.h"

namespace nvrsim {

// Interfaces (68, 70), routes (72, 96), time server and zone (74, 94) and the clock (100, 102).
std::vector<SimReply> SimGetNetwork(SimNvrState& state, const Packet& payload);
// An unknown port refuses the whole request.
std::vector<SimReply> SimSetNetwork(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimOperateRoute(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimGetRoutes(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimSetTimeServer(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimGetTimeServer(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimSetClock(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimGetClock(SimNvrState& state, const Packet& payload);

}  // namespace nvrsim
