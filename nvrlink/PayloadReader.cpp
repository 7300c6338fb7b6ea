/*
 * Reads length-prefixed texts for the decoders, checking the length against the destination first,
 * so an over-long text throws with nothing copied and its length already consumed.
 */
#include "PayloadReader.h"

#include "buffer_exception.h"

namespace Rivozor {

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
