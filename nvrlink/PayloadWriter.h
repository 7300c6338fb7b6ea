#pragma once

#include <cstdint>

#include "CPutBuffer.h"

namespace Rivozor {

// The typed writes every encoder uses: big-endian integers and the protocol's text
// forms, bounds-checked by the cursor underneath.
class PayloadWriter : public CPutBuffer {
public:
    using CPutBuffer::CPutBuffer;

    PayloadWriter& U8(uint8_t value);
    PayloadWriter& U16(uint16_t value);
    PayloadWriter& U32(uint32_t value);
    PayloadWriter& Raw(const void* source, uint32_t n);
    PayloadWriter& ShortText(const uint8_t* text, uint8_t length);
    PayloadWriter& LongText(const uint8_t* text, uint32_t length);
};

}  // namespace Rivozor
