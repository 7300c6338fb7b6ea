/*
 * Declares handlers that all have the SimCommand signature, so that the command table can hold
 * them; a handler that needs no request data still takes the payload. Replies are returned, and
 * changes go into the state passed in.
 */
#pragma once

#include "SimSettingsCommands.h"

namespace nvrsim {

// Holidays (64, 66), the configuration blob (152, 154) and disks (116, 118, 120).
std::vector<SimReply> SimGetHolidays(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimSetHolidays(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimGetConfig(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimSetConfig(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimDiskList(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimInitDisks(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimUninstallDisks(SimNvrState& state, const Packet& payload);

}  // namespace nvrsim
