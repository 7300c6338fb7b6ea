#pragma once

#include <cstdint>

// The 20-byte header in front of every packet of the NVR command protocol, in host order.
struct NVRCmdHeader {
    uint8_t GroupCode;
    uint8_t HeaderByte1;
    uint16_t CommandID;
    uint8_t SegmentTotal;
    uint8_t SegmentIndex;
    uint16_t TransactionID;
    uint32_t DeviceID;
    uint32_t ClientID;
    uint8_t DeviceVariant;
    uint8_t Reserved[3];
};

inline constexpr uint8_t kNVRGroupCode = 0xB2;
inline constexpr uint32_t kNVRHeaderSize = 20;
inline constexpr uint32_t kNVRSegmentPayload = 1024;
inline constexpr uint32_t kNVRMaxSegments = 255;
