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

    // Inline: list decoders read several for every entry.
    uint8_t U8() { return Take(1)[0]; }
    uint16_t U16() {
        const uint8_t* b = Take(2);
        return static_cast<uint16_t>(b[0] << 8 | b[1]);
    }
    uint32_t U32() {
        const uint8_t* b = Take(4);
        return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
    }
    void Raw(void* destination, uint32_t n) { GetBytes(destination, n); }
    void Skip(uint32_t n) { Take(n); }
    bool Has(uint32_t n) const { return n <= Remaining(); }
    // The next n bytes where they are, consumed; valid as long as the bytes read.
    const uint8_t* View(uint32_t n) { return Take(n); }

    // One-byte length, then the bytes; returns the length.
    uint8_t ShortText(uint8_t* destination, uint32_t capacity);
    // 32-bit big-endian length, then the bytes; returns the length.
    uint32_t LongText(uint8_t* destination, uint32_t capacity);
};

}  // namespace Rivozor
