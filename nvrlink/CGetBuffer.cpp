#include "CGetBuffer.h"

namespace Rivozor {

const uint8_t* CGetBuffer::Take(uint32_t n) {
    const uint8_t* at = cursor_.Data() + cursor_.Position();
    cursor_.Skip(n);
    return at;
}

CGetBuffer& CGetBuffer::GetBytes(void* destination, uint32_t n) {
    cursor_.Read(destination, n);
    return *this;
}

CGetBuffer& CGetBuffer::GetShorts(uint16_t* destination, uint32_t count) {
    cursor_.Read(destination, count, 2);
    return *this;
}

CGetBuffer& CGetBuffer::GetLongs(uint32_t* destination, uint32_t count) {
    cursor_.Read(destination, count, 4);
    return *this;
}

}  // namespace Rivozor
