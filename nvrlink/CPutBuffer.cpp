/*
 * Forwards each put to the bounded cursor, with element sizes 2 and 4 for shorts and longs, and
 * returns the buffer so calls chain.
 */
#include "CPutBuffer.h"

namespace Rivozor {

CPutBuffer& CPutBuffer::PutBytes(const void* source, uint32_t n) {
    cursor_.Write(source, n);
    return *this;
}

CPutBuffer& CPutBuffer::PutShorts(const uint16_t* source, uint32_t count) {
    cursor_.Write(source, count, 2);
    return *this;
}

CPutBuffer& CPutBuffer::PutLongs(const uint32_t* source, uint32_t count) {
    cursor_.Write(source, count, 4);
    return *this;
}

}  // namespace Rivozor
