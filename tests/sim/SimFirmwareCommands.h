#pragma once

#include "SimSettingsCommands.h"

namespace nvrsim {

// Firmware upload: open a transfer (124), take a block (126), write the image (128).
std::vector<SimReply> SimOpenUpload(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimTakeBlock(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimWriteImage(SimNvrState& state, const Packet& payload);
// What the NVR sends unasked while a held write runs, and when it ends it (the image is then
// written); for SimNvrServer::Push.
SimReply SimWriteProgress(uint16_t progress);
SimReply SimFinishWrite(SimNvrState& state);

}  // namespace nvrsim
