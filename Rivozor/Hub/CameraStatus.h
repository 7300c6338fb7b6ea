#pragma once

#include <cstdint>

// The last known state of a camera.
struct CameraStatus {
    uint32_t RecordState = 0;  // 0 recording; bits 0x08 0x10 0x20 0x40 0x80 0x200 name the other states
    uint32_t Online = 0;       // 1 online
    uint32_t Analysis = 0;     // non-zero while video analysis runs

    bool operator==(const CameraStatus&) const = default;
};
