#pragma once

// The packet headers the message tests write in front of a body: a fixed sequence and session,
// so that the golden bytes stay the same from test to test.

#include "PacketHeader5A.h"
#include "PacketHeaderB0.h"

#include <cstdint>

namespace servermsg_test {

inline ServerConn::PacketHeaderB0 MSHeader(uint8_t command)
{
    ServerConn::PacketHeaderB0 header;
    ServerConn::InitPacketHeaderB0(header, command, 0, 1, 1);
    return header;
}

inline ServerConn::PacketHeader5A DSHeader(uint8_t command, uint16_t bodyLength)
{
    ServerConn::PacketHeader5A header;
    ServerConn::InitPacketHeader5A(header, command, bodyLength, 1, 0, 0);
    return header;
}

}  // namespace servermsg_test
