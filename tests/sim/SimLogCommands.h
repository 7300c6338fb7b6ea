#pragma once

#include "SimSettingsCommands.h"

namespace nvrsim {

// The log: its days (104), a filtered query of one page (106), the days it is kept (112, 114).
std::vector<SimReply> SimLogDays(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimQueryLog(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimGetLogReserve(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimSetLogReserve(SimNvrState& state, const Packet& payload);

}  // namespace nvrsim
