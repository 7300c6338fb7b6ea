#pragma once

#include <cstdint>

class CNVRCmdConnect;

// Receives the data of a connector's kept connection; the bytes are valid during the call only.
class INVRCmdCommandSink {
public:
    virtual void OnCommandData(const uint8_t* bytes, uint32_t length, CNVRCmdConnect* connector) = 0;

protected:
    ~INVRCmdCommandSink() = default;
};
