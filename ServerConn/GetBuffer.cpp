/*
 * Forwards each get to a bounds-checked cursor and returns the same object, so calls chain in the
 * order the fields lie in the buffer.
 */
#include "GetBuffer.h"

namespace ServerConn {

CGetBuffer::CGetBuffer(const void* data, uint32_t size) : m_cursor(data, size) {}

CGetBuffer::~CGetBuffer() = default;

CGetBuffer& CGetBuffer::GetBytes(void* destination, uint32_t n)
{
    m_cursor.Read(destination, n);
    return *this;
}

CGetBuffer& CGetBuffer::GetUInt16(uint16_t* destination, uint32_t count)
{
    // count is in elements, not bytes: the element size goes to the cursor as a separate argument.
    m_cursor.Read(destination, count, sizeof(uint16_t));
    return *this;
}

CGetBuffer& CGetBuffer::GetUInt32(uint32_t* destination, uint32_t count)
{
    m_cursor.Read(destination, count, sizeof(uint32_t));
    return *this;
}

CGetBuffer& CGetBuffer::Skip(uint32_t n)
{
    m_cursor.Skip(n);
    return *this;
}

}  // namespace ServerConn
