#pragma once

#include <cstdint>
#include <vector>

#include "SimNvrState.h"
#include "SimReply.h"

namespace nvrsim {

// A command of the NVR's settings: the request payload in, the replies out (most commands
// have one; the firmware write has two, the second as if unasked).
using SimCommand = std::vector<SimReply> (*)(SimNvrState& state, const Packet& payload);

// The replies to a settings command, or none when the code is not one of them.
std::vector<SimReply> HandleSettingsCommand(SimNvrState& state, uint16_t code, const Packet& payload);

// The answer to a command the NVR will not carry out (one sent before login). Most replies
// carry the refusal as their result code; those that have none refuse in their own form,
// and the analysis server address has no reply at all.
std::vector<SimReply> RefuseCommand(uint16_t code);

}  // namespace nvrsim
