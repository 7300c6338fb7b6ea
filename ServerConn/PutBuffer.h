#pragma once

#include "ServerConnExceptions.h"
#include "TLib/BoundedCursor.h"

#include <cstdint>

namespace ServerConn {

// Write cursor over a byte array it does not own. Values are copied as they lie in memory:
// callers convert integers to network order first. Every put that would pass the capacity
// throws buffer_exception and writes nothing.
class CPutBuffer {
public:
    CPutBuffer(void* data, uint32_t capacity);
    virtual ~CPutBuffer();

    CPutBuffer& PutBytes(const void* source, uint32_t n);
    CPutBuffer& PutUInt16(const uint16_t* source, uint32_t count);
    CPutBuffer& PutUInt32(const uint32_t* source, uint32_t count);
    // Any position up to and including the capacity.
    CPutBuffer& Seek(uint32_t position);

    const uint8_t* Data() const { return m_cursor.Data(); }
    uint32_t Capacity() const { return m_cursor.Capacity(); }
    uint32_t Length() const { return m_cursor.Length(); }

private:
    TLib::BoundedWriter<buffer_exception> m_cursor;
};

}  // namespace ServerConn
