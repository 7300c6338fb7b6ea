#pragma once
// A camera's stream configuration as nvrsim keeps it, for the camera quality page's tests.

#include "SimNvrState.h"
#include "VideoParamTables.h"

#include <cstdint>

namespace grouptest {

// Media-server, mobile and recording settings with the camera's mode byte and capability words;
// a resolution word of 0xFFFF asks for the codes of the extended sizes.
inline void ConfigureCamera(nvrsim::SimNvrState& state, uint32_t id, uint8_t mode, uint16_t resolutionWord,
                            uint32_t mainWord, uint32_t subWord)
{
    nvrsim::SimCameraConfig& c = state.settings.cameraConfig[id];
    const bool extended = resolutionWord == 0xFFFF;
    c.video = {PackVideoParam(extended ? 24 : 7, 15, 1000), PackVideoParam(extended ? 20 : 4, 10, 300),
               PackVideoParam(extended ? 26 : 8, extended ? 25 : 30, 2000)};
    c.option1 = 1;
    c.option2 = 2;
    c.split = mode;
    c.value16 = resolutionWord;
    c.valueA = mainWord;
    c.valueB = subWord;
}

}  // namespace grouptest
