#pragma once

#include <cstdint>

#include "TLib/BoundedCursor.h"
#include "buffer_exception.h"

namespace Rivozor {

// Bounded write cursor over memory owned by the caller. Bytes are copied as they lie:
// callers convert integers to network order first (PayloadWriter does that for codecs).
class CPutBuffer {
public:
    CPutBuffer(uint8_t* data, uint32_t capacity) : cursor_(data, capacity) {}
    virtual ~CPutBuffer() = default;

    CPutBuffer& PutBytes(const void* source, uint32_t n);
    CPutBuffer& PutShorts(const uint16_t* source, uint32_t count);
    CPutBuffer& PutLongs(const uint32_t* source, uint32_t count);

    uint32_t Length() const { return cursor_.Length(); }
    uint32_t Capacity() const { return cursor_.Capacity(); }

private:
    TLib::BoundedWriter<buffer_exception> cursor_;
};

}  // namespace Rivozor
