/*
 * Handlers for the account requests: each takes the simulator's state and a request payload and
 * returns the replies, whose code is the request's plus one.
 */
#pragma once

#include "SimSettingsCommands.h"

namespace nvrsim {

// The NVR's accounts (9, 27, 29, 31), their cameras (33, 35) and assignment word (135, 137).
std::vector<SimReply> SimAccountList(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimAddAccount(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimModifyAccount(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimDeleteAccounts(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimAccountCameras(SimNvrState& state, const Packet& payload);
// Merges by camera: it adds or replaces rights and removes none.
std::vector<SimReply> SimAssignAccount(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimSetAccountAssign(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimGetAccountAssign(SimNvrState& state, const Packet& payload);

}  // namespace nvrsim
