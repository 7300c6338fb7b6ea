#pragma once

#include <cstdint>

// The camera model changed. Bit 1 asks trees of style 1 to refill, 2 style 2, 4 style 4,
// 8 style 8; 15 asks all.
class CNVRUpdateCameraListSink {
public:
    virtual void OnUpdateCameraList(uint32_t flags) = 0;
protected:
    ~CNVRUpdateCameraListSink() = default;
};
