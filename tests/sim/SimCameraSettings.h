#pragma once

#include "SimSettingsCommands.h"

namespace nvrsim {

// Camera configuration (60, 62), the found cameras (78) and a test connection (86).
std::vector<SimReply> SimSetCameraConfig(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimGetCameraConfig(SimNvrState& state, const Packet& payload);
std::vector<SimReply> SimFoundCameras(SimNvrState& state, const Packet& payload);
// A camera connection (86) fails with the camera's own causes, not the NVR's login and lookup codes.
inline constexpr uint32_t kConnectNoCamera = 2;
inline constexpr uint32_t kConnectWrongPassword = 3;
std::vector<SimReply> SimConnectCamera(SimNvrState& state, const Packet& payload);

}  // namespace nvrsim
