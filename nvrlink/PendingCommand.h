#pragma once

#include <cstdint>
#include <memory>

#include "CNVRCmdFunc.h"

// A request sent and waiting for its reply. The codec is shared so that a reply being
// dispatched keeps its kept request alive even if a nested send gives the entry up.
struct PendingCommand {
    uint16_t TransactionID;
    uint16_t CommandID;
    std::shared_ptr<CNVRCmdFunc> codec;
    const void* keptRequest;
    uint32_t sentTick;
};
