#include "PayloadReader.h"

#include "buffer_exception.h"

namespace Rivozor {

uint8_t PayloadReader::U8() { return Take(1)[0]; }

uint16_t PayloadReader::U16() {
    const uint8_t* b = Take(2);
    return static_cast<uint16_t>(b[0] << 8 | b[1]);
}

uint32_t PayloadReader::U32() {
    const uint8_t* b = Take(4);
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
}

uint8_t PayloadReader::ShortText(uint8_t* destination, uint32_t capacity) {
    const uint8_t length = U8();
    if (length > capacity) throw buffer_exception();
    GetBytes(destination, length);
    return length;
}

uint32_t PayloadReader::LongText(uint8_t* destination, uint32_t capacity) {
    const uint32_t length = U32();
    if (length > capacity) throw buffer_exception();
    GetBytes(destination, length);
    return length;
}

}  // namespace Rivozor
