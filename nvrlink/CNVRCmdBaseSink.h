#pragma once

#include <cstdint>

#include "NVRCmdHeader.h"

class CNVRCmdBase;

// Receives every decoded or undecodable reply that matched a pending request or came
// unasked, and every pending request given up (zero header but for the number, no reply).
// The header and the parsed reply die when the call returns.
class CNVRCmdBaseSink {
public:
    virtual void OnCmdResult(CNVRCmdBase* owner, const NVRCmdHeader* header, const void* reply,
                             uint16_t requestCommandID, const void* keptRequest) = 0;

protected:
    ~CNVRCmdBaseSink() = default;
};
