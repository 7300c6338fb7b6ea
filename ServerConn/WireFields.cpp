/*
 * Moves single integers between host values and the big-endian bytes of a buffer. The cursors copy
 * memory unchanged, so the byte order is converted here, before a put and after a get.
 */
#include "WireFields.h"

#include <arpa/inet.h>

namespace ServerConn {

void PutU8(CPutBuffer& buffer, uint8_t value)
{
    buffer.PutBytes(&value, 1);
}

void PutU16(CPutBuffer& buffer, uint16_t value)
{
    const uint16_t wire = htons(value);
    buffer.PutUInt16(&wire, 1);
}

void PutU32(CPutBuffer& buffer, uint32_t value)
{
    const uint32_t wire = htonl(value);
    buffer.PutUInt32(&wire, 1);
}

uint8_t GetU8(CGetBuffer& buffer)
{
    uint8_t value = 0;
    buffer.GetBytes(&value, 1);
    return value;
}

uint16_t GetU16(CGetBuffer& buffer)
{
    uint16_t wire = 0;
    buffer.GetUInt16(&wire, 1);
    return ntohs(wire);
}

uint32_t GetU32(CGetBuffer& buffer)
{
    uint32_t wire = 0;
    buffer.GetUInt32(&wire, 1);
    return ntohl(wire);
}

}  // namespace ServerConn
