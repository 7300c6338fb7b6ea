#pragma once

#include <cstdint>

namespace Rivozor {

// Bounded write cursor over memory owned by the caller. Bytes are copied as they lie:
// callers convert integers to network order first (PayloadWriter does that for codecs).
class CPutBuffer {
public:
    CPutBuffer(uint8_t* data, uint32_t capacity) : data_(data), capacity_(capacity) {}
    virtual ~CPutBuffer() = default;

    CPutBuffer& PutBytes(const void* source, uint32_t n);
    CPutBuffer& PutShorts(const uint16_t* source, uint32_t count);
    CPutBuffer& PutLongs(const uint32_t* source, uint32_t count);

    uint32_t Length() const { return length_; }
    uint32_t Capacity() const { return capacity_; }

private:
    uint8_t* data_;
    uint32_t capacity_;
    uint32_t length_ = 0;
};

}  // namespace Rivozor
