/*
 * Turns integers and texts into big-endian payload bytes. Each call hands its bytes to PutBytes
 * and returns the writer, so chained calls read in wire order.
 */
#include "PayloadWriter.h"

namespace Rivozor {

PayloadWriter& PayloadWriter::U8(uint8_t value) {
    PutBytes(&value, 1);
    return *this;
}

PayloadWriter& PayloadWriter::U16(uint16_t value) {
    const uint8_t b[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    PutBytes(b, 2);
    return *this;
}

PayloadWriter& PayloadWriter::U32(uint32_t value) {
    // Shifting works on the value, so 0x01020304 goes out as 01 02 03 04 on any host.
    const uint8_t b[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                          static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    PutBytes(b, 4);
    return *this;
}

PayloadWriter& PayloadWriter::Raw(const void* source, uint32_t n) {
    PutBytes(source, n);
    return *this;
}

PayloadWriter& PayloadWriter::ShortText(const uint8_t* text, uint8_t length) {
    U8(length);
    return Raw(text, length);
}

PayloadWriter& PayloadWriter::LongText(const uint8_t* text, uint32_t length) {
    U32(length);
    return Raw(text, length);
}

}  // namespace Rivozor
