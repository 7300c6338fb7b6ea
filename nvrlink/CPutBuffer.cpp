#include "CPutBuffer.h"

#include <cstring>

#include "buffer_exception.h"

namespace Rivozor {

CPutBuffer& CPutBuffer::PutBytes(const void* source, uint32_t n) {
    // Compared as capacity - length so that a huge n cannot wrap past the check.
    if (n > capacity_ - length_) throw buffer_exception();
    if (n != 0) std::memcpy(data_ + length_, source, n);
    length_ += n;
    return *this;
}

CPutBuffer& CPutBuffer::PutShorts(const uint16_t* source, uint32_t count) {
    if (count > (capacity_ - length_) / 2) throw buffer_exception();
    return PutBytes(source, count * 2);
}

CPutBuffer& CPutBuffer::PutLongs(const uint32_t* source, uint32_t count) {
    if (count > (capacity_ - length_) / 4) throw buffer_exception();
    return PutBytes(source, count * 4);
}

}  // namespace Rivozor
