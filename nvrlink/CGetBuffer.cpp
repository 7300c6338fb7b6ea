#include "CGetBuffer.h"

#include <cstring>

#include "buffer_exception.h"

namespace Rivozor {

const uint8_t* CGetBuffer::Take(uint32_t n) {
    if (n > size_ - position_) throw buffer_exception();
    const uint8_t* at = data_ + position_;
    position_ += n;
    return at;
}

CGetBuffer& CGetBuffer::GetBytes(void* destination, uint32_t n) {
    const uint8_t* at = Take(n);
    if (n != 0) std::memcpy(destination, at, n);
    return *this;
}

CGetBuffer& CGetBuffer::GetShorts(uint16_t* destination, uint32_t count) {
    if (count > Remaining() / 2) throw buffer_exception();
    return GetBytes(destination, count * 2);
}

CGetBuffer& CGetBuffer::GetLongs(uint32_t* destination, uint32_t count) {
    if (count > Remaining() / 4) throw buffer_exception();
    return GetBytes(destination, count * 4);
}

}  // namespace Rivozor
