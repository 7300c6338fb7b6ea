#pragma once

#include "SimSettingsCommands.h"

namespace nvrsim {

// Camera configuration (60, 62), the found cameras (78) and a test connection (86).
std::vector<SimReply> SimSetCameraConfig(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimGetCameraConfig(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimFoundCameras(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimConnectCamera(SimNvrState& state, const Packet& payload);

}  // namespace nvrsim
