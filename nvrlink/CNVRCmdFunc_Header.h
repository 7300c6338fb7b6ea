#pragma once

#include "CNVRCmdFunc.h"
#include "NVRCmdHeader.h"

// Codec of the packet header (factory code 0). Decode throws buffer_exception on fewer
// than 20 bytes; the transport wraps it.
class CNVRCmdFunc_Header : public CNVRCmdFunc {
public:
    const uint8_t* Encode(const void* request, uint32_t& length) override;
    const void* Decode(const uint8_t* payload, uint32_t length) override;

private:
    uint8_t wire_[kNVRHeaderSize] = {};
    NVRCmdHeader header_ = {};
};
