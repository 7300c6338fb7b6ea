#pragma once

#include <cstdint>

namespace Rivozor {

// Bounded read cursor over received bytes owned by the caller. Every read checks
// n <= size - position (never position + n, which a peer's 32-bit length could wrap)
// and throws buffer_exception without moving when the bytes are not there.
class CGetBuffer {
public:
    CGetBuffer(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}
    virtual ~CGetBuffer() = default;

    CGetBuffer& GetBytes(void* destination, uint32_t n);
    CGetBuffer& GetShorts(uint16_t* destination, uint32_t count);
    CGetBuffer& GetLongs(uint32_t* destination, uint32_t count);

    uint32_t Position() const { return position_; }
    uint32_t Size() const { return size_; }
    uint32_t Remaining() const { return size_ - position_; }

protected:
    // Checks and consumes n bytes, returning where they start.
    const uint8_t* Take(uint32_t n);

private:
    const uint8_t* data_;
    uint32_t size_;
    uint32_t position_ = 0;
};

}  // namespace Rivozor
