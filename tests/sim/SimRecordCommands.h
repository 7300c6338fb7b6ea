#pragma once

#include "SimSettingsCommands.h"

namespace nvrsim {

// Recorded hours of a camera (88) and their deletion (90).
std::vector<SimReply> SimRecordDetail(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimDeleteRecord(SimNvrState& state, const Packet& payload);

}  // namespace nvrsim
