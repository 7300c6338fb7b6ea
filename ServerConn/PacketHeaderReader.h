#pragma once

// The checks every header reader makes before it reads a field, in the order they are made.

#include "GetBuffer.h"
#include "ServerConnExceptions.h"
#include "WireFields.h"

#include <cstdint>

namespace ServerConn {

// Returns a cursor past the group code of a packet that holds at least headerSize bytes
// and begins with groupCode.
inline CGetBuffer OpenPacketHeader(const uint8_t* data, uint32_t length, uint32_t headerSize, uint8_t groupCode)
{
    if (data == nullptr)
        throw datanull_exception();
    if (length < headerSize)
        throw length_exception();
    CGetBuffer buffer(data, length);
    if (GetU8(buffer) != groupCode)
        throw groupcode_exception();
    return buffer;
}

}  // namespace ServerConn
