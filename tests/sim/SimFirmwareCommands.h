#pragma once

#include "SimSettingsCommands.h"

namespace nvrsim {

// Firmware upload: open a transfer (124), take a block (126), write the image (128).
std::vector<SimReply> SimOpenUpload(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimTakeBlock(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimWriteImage(SimNvrState& state, const Packet& payload);

}  // namespace nvrsim
