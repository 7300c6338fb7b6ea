#pragma once

#include <cstdint>
#include <string>

// One camera of the active NVR as the model keeps it. Texts are narrow (UTF-8 where the NVR
// sends free text); the camera password is the 16-byte digest with every byte kept, zeros too.
struct NVRCameraRecord {
    uint8_t Kind = 0;  // 1 address and port, 2 directory-server account, 8 NVR search, 16 ONVIF search, 32 ONVIF address
    uint32_t GroupID = 0;
    uint32_t ulCameraIDFromNVR = 0;
    uint32_t DeviceNumber = 0;
    std::string SerialNumber;
    std::string Name;
    uint32_t IP = 0;
    uint16_t Port = 0;
    std::string Password;
    uint32_t DirectoryServer = 0;
    std::string AccountName;
    std::string AccountPassword;
    std::string UUID;
    std::string URL;
    std::string SearchData;
    uint32_t AccountRights = 0;
    uint8_t OnvifTypePresent = 0;
    uint8_t OnvifType = 0;
    uint8_t Rtmp1Present = 0;
    std::string Rtmp1Server;
    std::string Rtmp1Stream1;
    std::string Rtmp1Stream2;
    uint8_t Rtmp2Present = 0;
    std::string Rtmp2Server;
    std::string Rtmp2Stream1;
    std::string Rtmp2Stream2;

    bool operator==(const NVRCameraRecord&) const = default;
};
