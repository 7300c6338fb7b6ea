/*
 * Forwards each put and seek to a bounded cursor, which holds the position and checks the
 * capacity. The methods return the buffer itself so that calls can be chained.
 */
#include "PutBuffer.h"

namespace ServerConn {

CPutBuffer::CPutBuffer(void* data, uint32_t capacity) : m_cursor(data, capacity) {}

CPutBuffer::~CPutBuffer() = default;

CPutBuffer& CPutBuffer::PutBytes(const void* source, uint32_t n)
{
    m_cursor.Write(source, n);
    return *this;
}

CPutBuffer& CPutBuffer::PutUInt16(const uint16_t* source, uint32_t count)
{
    // The count is in elements, not bytes; the cursor gets the element size separately.
    m_cursor.Write(source, count, sizeof(uint16_t));
    return *this;
}

CPutBuffer& CPutBuffer::PutUInt32(const uint32_t* source, uint32_t count)
{
    m_cursor.Write(source, count, sizeof(uint32_t));
    return *this;
}

CPutBuffer& CPutBuffer::Seek(uint32_t position)
{
    m_cursor.MoveTo(position);
    return *this;
}

}  // namespace ServerConn
