#pragma once

// Length checks shared by the media-server reply decoders; sizes compared in 64 bits.

#include "ServerConnExceptions.h"

#include <cstdint>

namespace ServerConn {

inline void RequireBody(uint64_t length, uint64_t minimum)
{
    if (length < minimum)
        throw length_exception();
}

// count entries of entrySize bytes behind a fixed part.
inline void RequireCounted(uint64_t length, uint64_t fixed, uint64_t count, uint64_t entrySize)
{
    RequireBody(length, fixed + count * entrySize);
}

}  // namespace ServerConn
