#pragma once

#include "PacketHeaderB0.h"

namespace ServerConn {

// The header of a media-server request: every request travels as one segment, status 0.
inline PacketHeaderB0 MSRequestHeader(uint8_t command)
{
    PacketHeaderB0 header;
    InitPacketHeaderB0(header, command, 0, 1, 1);
    return header;
}

}  // namespace ServerConn
