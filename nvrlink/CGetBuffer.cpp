/*
 * Reads runs of 2-byte and 4-byte values; count is in elements, not bytes, and calls chain.
 */
#include "CGetBuffer.h"

namespace Rivozor {

CGetBuffer& CGetBuffer::GetShorts(uint16_t* destination, uint32_t count) {
    cursor_.Read(destination, count, 2);
    return *this;
}

CGetBuffer& CGetBuffer::GetLongs(uint32_t* destination, uint32_t count) {
    cursor_.Read(destination, count, 4);
    return *this;
}

}  // namespace Rivozor
