#pragma once

#include <cstdint>

#include "CGetBuffer.h"

namespace Rivozor {

// The typed accessors every decoder reads through: big-endian integers and the
// protocol's text forms, each bounds-checked by the cursor underneath. A received
// text longer than the field that holds it fails the message like a short payload.
class PayloadReader : public CGetBuffer {
public:
    using CGetBuffer::CGetBuffer;

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    void Raw(void* destination, uint32_t n) { GetBytes(destination, n); }
    void Skip(uint32_t n) { Take(n); }
    bool Has(uint32_t n) const { return n <= Remaining(); }

    // One-byte length, then the bytes; returns the length.
    uint8_t ShortText(uint8_t* destination, uint32_t capacity);
    // 32-bit big-endian length, then the bytes; returns the length.
    uint32_t LongText(uint8_t* destination, uint32_t capacity);
};

}  // namespace Rivozor
