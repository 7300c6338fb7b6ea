#pragma once

#include "ServerConnExceptions.h"
#include "TLib/BoundedCursor.h"

#include <cstdint>

namespace ServerConn {

// Read cursor over received bytes it does not own. Values are copied as they are: callers
// convert from network order. Every get that would pass the end throws buffer_exception and
// copies nothing.
class CGetBuffer {
public:
    CGetBuffer(const void* data, uint32_t size);
    virtual ~CGetBuffer();

    CGetBuffer& GetBytes(void* destination, uint32_t n);
    CGetBuffer& GetUInt16(uint16_t* destination, uint32_t count);
    CGetBuffer& GetUInt32(uint32_t* destination, uint32_t count);
    CGetBuffer& Skip(uint32_t n);

    const uint8_t* Data() const { return m_cursor.Data(); }
    uint32_t Size() const { return m_cursor.Size(); }
    uint32_t Position() const { return m_cursor.Position(); }
    uint32_t Remaining() const { return m_cursor.Remaining(); }

private:
    TLib::BoundedReader<buffer_exception> m_cursor;
};

}  // namespace ServerConn
