#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NVRCameraRecord.h"

// One camera group with its sub-tree; copies copy the whole sub-tree.
struct NVRGroupRecord {
    uint32_t ParentID = 0;
    uint32_t ID = 0;  // 0 only for the root
    std::string Name;
    std::vector<NVRGroupRecord> Groups;
    std::vector<NVRCameraRecord> Cameras;

    bool operator==(const NVRGroupRecord&) const = default;
};
