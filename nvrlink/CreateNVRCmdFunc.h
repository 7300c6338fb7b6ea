#pragma once

#include <cstdint>
#include <memory>

#include "CNVRCmdFunc.h"

// Makes the codec of a command code; only the low 16 bits count. Null for a code that
// is not in the protocol's code table. Code 0 gives the header codec.
std::unique_ptr<CNVRCmdFunc> CreateNVRCmdFunc(uint32_t code);
