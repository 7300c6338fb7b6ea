#pragma once

#include <cstdint>

// How the discovery manager hands an endpoint a multicast packet addressed to its NVR; the
// sender in host order, kind as the search gives it.
class INVRCmdCommandSink_MCast {
public:
    virtual void OnMCastData(const uint8_t* bytes, uint32_t length, uint32_t ip, uint16_t port, int32_t kind) = 0;

protected:
    ~INVRCmdCommandSink_MCast() = default;
};
