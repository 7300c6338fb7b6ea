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

}  // namespace nvrsim
