#pragma once

#include <cstdint>

// One codec serves one message: a request codec encodes a request record and keeps a
// copy of it while the request is pending, a reply codec decodes one segment's payload.
// Every pointer it returns stays its own until the next call of the same kind or its end.
// The base answers null to everything; codes whose payload is not built yet get it.
class CNVRCmdFunc {
public:
    virtual ~CNVRCmdFunc() = default;

    virtual const uint8_t* Encode(const void* request, uint32_t& length);
    virtual const void* Decode(const uint8_t* payload, uint32_t length);
    virtual const void* KeepRequest(const void* request);
};
