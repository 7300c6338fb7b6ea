#pragma once
// What a lab NVR holds: a site as an installer would find it, coherent from every page of the
// client (cameras on the lab's own subnet, counts that agree, the host's clock, record paths,
// log entries whose arguments fill their texts). The in-process tests keep SimNvrState::Sample.

#include "SimNvrState.h"

#include <cstdint>
#include <ctime>

namespace nvrsim {

struct SimLabSize {
    uint32_t cameras = 6;
    uint32_t groups = 2;
    uint32_t accounts = 2;
    uint32_t logs = 60;
};

// The data of the NVR at `address` (host order) of the lab's /24: its cameras take addresses
// .200 to .249 of it (more cameras than that share them); `variant` 2 keeps record paths, 1 and 3
// disks.
SimNvrState LabState(uint32_t address, uint8_t variant, const SimLabSize& size, std::time_t now);

}  // namespace nvrsim
