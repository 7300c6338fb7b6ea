#pragma once

// Camera commands (six 32-bit values the camera-command channel wraps into message 32) and
// the two kinds of camera-command reply it decodes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ServerConn {

enum CameraReplyCode : uint8_t {
    kCameraCommandResult = 2,
    kCameraPresetList = 15,
};

struct CameraCommandRecord {
    static constexpr uint32_t kSize = 24;

    uint32_t code = 0;
    std::array<uint32_t, 5> params{};
};

struct PresetEntry {
    uint32_t id = 0;
    std::string name;  // the name bytes up to their first zero; empty when names have length 0
};

struct PresetList {
    uint16_t count = 0;
    uint8_t maxCount = 0;
    uint8_t nameLength = 0;
    std::vector<PresetEntry> entries;
};

void InitCameraCommand(CameraCommandRecord& record, uint32_t code, uint32_t p1, uint32_t p2, uint32_t p3,
                       uint32_t p4, uint32_t p5);
// Writes the 24 bytes at the start of buffer and returns 24; buffer_exception below 24 bytes.
uint32_t EncodeCameraCommand(uint8_t* buffer, uint32_t capacity, const CameraCommandRecord& record);
bool DecodeCameraCommandResult(const uint8_t* body, uint32_t length, CameraCommandRecord& record);
bool DecodePresetList(const uint8_t* body, uint32_t length, PresetList& list);

}  // namespace ServerConn
