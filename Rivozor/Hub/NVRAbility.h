#pragma once

#include <cstdint>
#include <string>

// The system information of the active NVR. The hub holds it but never fills it: the selection
// page does from the NVR's system-information reply, other pages change single fields, and each
// then calls the hub's NotifySystemInfo.
class CNVRCmdBase;

struct NVRSystemAbility {
    uint32_t CameraCapacity = 0;
    uint32_t CamerasInUse = 0;
    uint32_t BitRateLimit = 4000;
    uint16_t MediaPort = 9800;
    std::string SerialNumber;  // up to 20 characters
    std::string DeviceCode;    // 15 characters: 8 bytes of the NVR's code and 7 zero bytes
    uint8_t OnvifSupport = 0;
    uint32_t OnvifCapacity = 0;
    uint32_t OnvifCamerasInUse = 0;
    uint32_t Capabilities = 0;
    uint32_t AnalysisCameras = 0;
    // The endpoint whose system-information reply filled the block, compared as an identity
    // only; null until a reply came.
    const CNVRCmdBase* Source = nullptr;
};
