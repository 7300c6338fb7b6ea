#pragma once

#include <cstdint>

#include "NVRRecord.h"

namespace CameraSearchMan {

// How the search's window side talks back to the search object.
class INVRLocalSearchImpSink {
public:
    virtual void OnRecord(const NVRRecord* record) = 0;
    virtual void OnProgress(uint32_t percent) = 0;
    virtual void OnDone() = 0;
    virtual void OnPacket(const uint8_t* data, int32_t length, uint32_t ip, uint16_t port, int32_t kind) = 0;

protected:
    ~INVRLocalSearchImpSink() = default;
};

}  // namespace CameraSearchMan
